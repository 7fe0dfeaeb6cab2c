// The Chart tab's labels: none covers another or leaves the plot, wherever
// the case and the breakevens lie.
#include "analysiswindow.h"
#include "chartlabels.h"
#include "charttab.h"
#include "formfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace herdcalc {

namespace {

// Each pair is compared once, since j starts after i. Labels that merely share an edge pass,
// because intersects needs a common area, and a label may touch the plot's border. An empty list
// passes unchecked, so both callers test the count first.
void expectApartAndInside(const std::vector<QRectF>& rects, const QRectF& plot) {
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(plot.contains(rects[i])) << i;
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " and " << j;
    }
}

} // namespace

// The name becomes the test's suffix, so it must be unique and made of letters and digits.
struct LabelCase {
    const char* name;
    std::vector<QPointF> markers;
};

class ChartLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(ChartLabels, NeverOverlapNorLeaveThePlot) {
    // The plot runs from x 50 to 550 and from y 20 to 320. The cases below are laid out for these
    // edges: {550, 300} is on the right edge, {50, 320} in the bottom left corner.
    const QRectF plot(50, 20, 500, 300);
    const std::vector<QSizeF> sizes(GetParam().markers.size(), QSizeF(130, 16));
    const std::vector<QRectF> rects = placeChartLabels(GetParam().markers, sizes, plot);
    ASSERT_EQ(rects.size(), GetParam().markers.size());
    expectApartAndInside(rects, plot);
    // Nor do they cover a marker.
    for (const QRectF& r : rects)
        for (const QPointF& m : GetParam().markers)
            EXPECT_FALSE(r.intersects(QRectF(m.x() - 6, m.y() - 6, 12, 12)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartLabels,
    testing::Values(LabelCase{"CaseOnTheBreakeven", {{300, 170}, {301, 170}}},
                    LabelCase{"CaseAtTheLeftEnd", {{50, 40}, {200, 170}}},
                    LabelCase{"CaseAtTheRightEnd", {{550, 300}, {420, 170}}},
                    LabelCase{"BothEndsAndTheCaseOnOne", {{50, 170}, {50, 170}, {550, 170}}},
                    LabelCase{"TopCorners", {{50, 20}, {550, 20}, {52, 22}}},
                    LabelCase{"BottomCorners", {{50, 320}, {550, 320}, {548, 318}}}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

class ChartTabLabels : public FormTest {};

// On the tab itself: the case right at the breakeven, and at either end of
// the span.
TEST_F(ChartTabLabels, StayApartOnTheTab) {
    leaveSplash();
    form->analysisButtonClick();
    AnalysisWindow* window = form->analysisWindow();
    window->findChild<QTabWidget*>("analysisTabs")->setCurrentWidget(&window->chart());
    ChartTab& chart = window->chart();
    auto span = [&](const char* from, const char* to) {
        // The start is entered before the end, so a new start is briefly paired with the previous
        // end. In the order used below, from the second span on, it stays under that end.
        for (const auto& [name, text] : {std::pair{"chartFrom", from}, std::pair{"chartTo", to}}) {
            auto* edit = window->findChild<QLineEdit*>(name);
            edit->clear();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QApplication::processEvents();
    };
    // At 0.69 the price is the start of 0.69-1 and 0.69-0.7; at 0.7 it is the end of 0.5-0.7 and
    // 0.69-0.7.
    for (const char* price : {"0.7", "0.69"}) {
        typeOver(InputKey::sellPrice, price);
        QApplication::processEvents();
        for (const auto& [from, to] : {std::pair{"0", "1.5"}, std::pair{"0.69", "1"},
                                       std::pair{"0.5", "0.7"}, std::pair{"0.69", "0.7"}}) {
            span(from, to);
            // The helper's messages give only label indices, so the trace names the price and span
            // that failed.
            SCOPED_TRACE(std::string(price) + " " + from + "-" + to);
            EXPECT_GE(chart.labelRects().size(), 1U);
            expectApartAndInside(chart.labelRects(), chart.plotArea());
        }
    }
}

} // namespace herdcalc
