// What a key costs where the user waits: the tab in front repaints the
// figures that changed, not the frames, scroll bars and boxes around them,
// and lays out no page again; work beside the window never holds a repaint
// up; and the charts we paint by hand draw the same picture for less.
#include "analysiswindow.h"
#include "backgroundrun.h"
#include "chartpainting.h"
#include "formfixture.h"
#include "risktab.h"
#include "statictextdelegate.h"
#include "steadylabel.h"

#include <QAbstractScrollArea>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <map>

namespace herdcalc {

using K = InputKey;

namespace {

// Paints and layout requests, by the object that received them.
struct EventCounts : QObject {
    std::map<const QObject*, int> paints;
    std::map<const QObject*, int> layouts;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[object];
        if (event->type() == QEvent::LayoutRequest) ++layouts[object];
        return false;
    }
};

void untilIdle() {
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents();
}

} // namespace

class KeyRepaints : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        window = openAnalysisWindow();
        child<QSpinBox>("riskDraws")->setValue(1000); // quick runs under the sanitizers
    }
    template <class T = QWidget> T* child(const char* name) { return window->findChild<T*>(name); }
    void bringToFront(const char* page) {
        child<QTabWidget>("analysisTabs")->setCurrentWidget(child(page));
        untilIdle();
    }
    // One arrow key on the selling price, counted until the loop is idle.
    void countOneKey() {
        press(K::sellPrice, Qt::Key_Right); // a step to settle first
        untilIdle();
        qApp->installEventFilter(&counts);
        press(K::sellPrice, Qt::Key_Right);
        untilIdle();
        qApp->removeEventFilter(&counts);
    }
    int paints(const QObject* object) { return counts.paints[object]; }
    int layouts(const QObject* object) { return counts.layouts[object]; }

    AnalysisWindow* window = nullptr;
    EventCounts counts;
};

// The Season tab: the chart, the changed cells and the day lines repaint;
// the table's frame, header and scroll bars, the start date and the page's
// layout are left alone (each used to follow every key).
TEST_F(KeyRepaints, SeasonRepaintsItsFiguresAlone) {
    bringToFront("seasonTab");
    const QString bestDay = child<QLabel>("seasonBestDay")->text();
    auto* table = child<QTableView>("seasonTable");
    countOneKey();
    ASSERT_NE(child<QLabel>("seasonBestDay")->text(), bestDay);
    EXPECT_GE(paints(child("seasonChart")), 1);
    EXPECT_GE(paints(table->viewport()), 1);
    EXPECT_GE(paints(child("seasonBestDay")), 1);
    const std::pair<const char*, QWidget*> untouched[] = {
        {"table frame", table},
        {"column header", table->horizontalHeader()->viewport()},
        {"vertical scroll bar", table->verticalScrollBar()},
        {"horizontal scroll bar", table->horizontalScrollBar()},
        {"start date", child("seasonStart")},
    };
    for (const auto& [what, widget] : untouched)
        EXPECT_EQ(paints(widget), 0) << what;
    EXPECT_EQ(layouts(child("seasonTab")), 0);
    EXPECT_EQ(layouts(child("seasonBestDay")->parentWidget()->parentWidget()), 0);
}

// The Feedyard tab: its sentence changes at every key, and lays out
// nothing while it takes as many lines.
TEST_F(KeyRepaints, FeedyardSentenceLaysOutNothing) {
    bringToFront("feedyardTab");
    const QString sentence = child<QLabel>("feedyardSentence")->text();
    countOneKey();
    ASSERT_NE(child<QLabel>("feedyardSentence")->text(), sentence);
    EXPECT_GE(paints(child("feedyardSentence")), 1);
    EXPECT_GE(paints(child("feedyardChart")), 1);
    EXPECT_EQ(layouts(child("feedyardTab")), 0);
    EXPECT_EQ(layouts(child("feedyardSentence")->parentWidget()->parentWidget()), 0);
}

// A risk run takes a thread of its own, not one of Qt's global pool, on
// which the raster engine fills a repaint's large areas while the window
// waits: with that pool one thread wide, a task still starts at once while
// a long run is under way.
TEST_F(KeyRepaints, RiskRunsLeaveQtsPoolToTheRepaints) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    child<QSpinBox>("riskDraws")->setValue(1000000);
    bringToFront("riskTab");
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return child<QLabel>("riskStatus")->text().startsWith("Drawing"); }, 5000));
    ASSERT_TRUE(window->risk().running());
    EXPECT_TRUE(pool->tryStart([] {}));
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
}

TEST(BackgroundRuns, WorkRunsOffQtsPool) {
    bool onQtsPool = true;
    bool done = false;
    BackgroundRun<int> run([&done](int&&) { done = true; });
    run.invalidate();
    run.start([&onQtsPool](const std::function<bool()>&) -> std::optional<int> {
        onQtsPool = QThreadPool::globalInstance()->contains(QThread::currentThread());
        return 1;
    });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 5000));
    EXPECT_FALSE(onQtsPool);
}

// ---- The steady label ------------------------------------------------------------------------

class SteadyLabels : public ::testing::Test {
protected:
    void SetUp() override {
        page.resize(240, 200);
        auto* layout = new QVBoxLayout(&page);
        label = new SteadyLabel("steady", 2, &page);
        layout->addWidget(label);
        layout->addStretch();
        page.show();
        untilIdle();
        line = label->label()->fontMetrics().lineSpacing();
    }
    QWidget page;
    SteadyLabel* label = nullptr;
    int line = 0;
};

// Two lines high to start; a text that needs more lines makes it as high as
// they are, and a short one brings it back.
TEST_F(SteadyLabels, TakesTheLinesItsTextNeeds) {
    EXPECT_EQ(label->height(), 2 * line + 2);
    const QString words =
        QString("Finishing in the yard pays more than selling off grass ").repeated(4);
    label->setText(words);
    untilIdle();
    const int needed = label->label()->heightForWidth(label->width());
    EXPECT_GE(label->height(), needed - 2);
    EXPECT_GT(label->height(), 4 * line);
    EXPECT_EQ(label->label()->geometry(), label->rect());
    label->setText("Short.");
    untilIdle();
    EXPECT_EQ(label->height(), 2 * line + 2);
    EXPECT_EQ(label->text(), "Short.");
}

// A new text of as many lines asks the page for no new layout.
TEST_F(SteadyLabels, ANewTextLaysOutNothing) {
    label->setText("Best day to sell: day 120, 30 Aug 2026: $57.10 per head.");
    untilIdle();
    EventCounts counts;
    page.installEventFilter(&counts);
    label->setText("Best day to sell: day 120, 30 Aug 2026: $58.37 per head.");
    untilIdle();
    EXPECT_EQ(counts.layouts[&page], 0);
    EXPECT_GE(label->label()->text().size(), 50);
}

// ---- Charts painted by hand --------------------------------------------------------------------

// Distance of a point from the segment between two others.
double fromSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double t =
        length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + ab * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// Every point left out lies within the tolerance of the line kept, the ends
// and the corners stay, and a straight stretch is its two ends.
TEST(ChartPainting, SimplifiedCurveStaysWithinItsTolerance) {
    struct Case {
        const char* name;
        std::function<double(int)> y;
    };
    const Case cases[] = {
        {"straight", [](int x) { return 0.37 * x + 3; }},
        {"gentle curve", [](int x) { return 40 * std::sin(x / 90.0); }},
        {"steps", [](int x) { return x < 150   ? 10.0
                                     : x < 151 ? 40.0
                                               : 45.0; }},
        {"corner", [](int x) { return std::fabs(x - 200.0) * 0.5; }},
        {"noise", [](int x) { return ((x * 7919) % 13) * 0.3; }},
    };
    for (const Case& c : cases) {
        QPolygonF curve;
        for (int x = 0; x <= 400; ++x)
            curve << QPointF(x, c.y(x));
        const QPolygonF kept = simplifiedCurve(curve, 0.25);
        ASSERT_GE(kept.size(), 2) << c.name;
        EXPECT_EQ(kept.front(), curve.front()) << c.name;
        EXPECT_EQ(kept.back(), curve.back()) << c.name;
        qsizetype next = 0; // the kept point at or after each point
        for (const QPointF& p : curve) {
            while (kept[next].x() < p.x())
                ++next;
            if (kept[next] == p) continue;
            EXPECT_LE(fromSegment(p, kept[next - 1], kept[next]), 0.25 + 1e-9)
                << c.name << " at x " << p.x();
        }
        if (std::string(c.name) == "straight") {
            EXPECT_EQ(kept.size(), 2);
        }
        if (std::string(c.name) == "corner") {
            EXPECT_TRUE(kept.contains(QPointF(200, 0)));
        }
    }
}

QImage drawn(const std::function<void(QPainter&)>& draw) {
    QImage image(420, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 2));
    draw(painter);
    return image;
}

// Inked pixels of two pictures, and how many of them differ by more than
// `shade` in a colour channel.
std::pair<int, int> differences(const QImage& a, const QImage& b, int shade) {
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            inked += p != qRgb(255, 255, 255);
            differing += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                   std::abs(qBlue(p) - qBlue(q))}) > shade;
        }
    return {inked, differing};
}

// The curve simplified and in pieces is the curve: a quarter of a pixel
// off at the most, which moves an edge pixel's shade by a quarter at the
// most; where two pieces meet, a pixel takes ink from both, a fifth of a
// shade lighter at the most.
TEST(ChartPainting, CurveInPiecesDrawsTheWholeCurve) {
    QPolygonF curve;
    for (int x = 0; x <= 400; ++x)
        curve << QPointF(10 + x, 120 + 80 * std::sin(x / 60.0) + (x > 250 ? 20 : 0));
    const auto polyline = [](const QPolygonF& points) {
        return drawn([&points](QPainter& p) {
            QPen flat = p.pen();
            flat.setCapStyle(Qt::FlatCap);
            p.setPen(flat);
            p.drawPolyline(points);
        });
    };
    const QImage pieces = drawn([&curve](QPainter& p) { drawCurve(p, curve); });
    const auto [inked, offByAQuarter] = differences(polyline(curve), pieces, 72);
    EXPECT_GT(inked, 800);
    EXPECT_LE(offByAQuarter, 5);
    const auto [_, seams] = differences(polyline(simplifiedCurve(curve)), pieces, 51);
    EXPECT_EQ(seams, 0);
}

// A grid line is one crisp row of pixels, wherever between rows it falls.
TEST(ChartPainting, GridLinesAreCrisp) {
    const QImage image = drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 0));
        drawGridLines(p, {QLineF(5.2, 10.3, 50.7, 10.3), QLineF(70.6, 20.2, 70.6, 60.9)});
    });
    const QRgb grid = qRgb(0xE0, 0xE0, 0xE0);
    const QRgb white = qRgb(255, 255, 255);
    for (int x = 0; x < 80; ++x) {
        EXPECT_EQ(image.pixel(x, 10), x >= 5 && x <= 50 ? grid : white) << x;
        EXPECT_EQ(image.pixel(x, 9), white) << x;
        EXPECT_EQ(image.pixel(x, 11), white) << x;
    }
    for (int y = 15; y < 65; ++y) {
        EXPECT_EQ(image.pixel(70, y), y >= 20 && y <= 60 ? grid : white) << y;
        EXPECT_EQ(image.pixel(69, y), white) << y;
        EXPECT_EQ(image.pixel(71, y), white) << y;
    }
}

// The box around the ink of a picture on white.
QRect inked(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    return ink;
}

// A kept text measures and lands where QPainter would put it, in every
// alignment the charts use and from a baseline.
TEST(ChartPainting, KeptTextsLandWhereThePainterPutsThem) {
    const ChartTexts texts;
    const QString text = "($1,234.50) per head";
    const QRectF box(40.3, 50.6, 300, 30);
    const int alignments[] = {Qt::AlignLeft | Qt::AlignTop, Qt::AlignRight | Qt::AlignVCenter,
                              Qt::AlignCenter, Qt::AlignLeft};
    for (int alignment : alignments) {
        const QImage painted = drawn([&](QPainter& p) {
            p.setPen(Qt::black);
            p.drawText(box, alignment, text);
        });
        const QImage kept = drawn([&](QPainter& p) {
            p.setPen(Qt::black);
            EXPECT_NEAR(texts.width(p, text), QFontMetricsF(p.font()).horizontalAdvance(text), 0.5);
            texts.draw(p, box, alignment, text);
        });
        const QRect a = inked(painted);
        const QRect b = inked(kept);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_LE((a.topLeft() - b.topLeft()).manhattanLength(), 1) << alignment;
        EXPECT_LE((a.bottomRight() - b.bottomRight()).manhattanLength(), 1) << alignment;
    }
    const QImage painted = drawn([&](QPainter& p) {
        p.setPen(Qt::black);
        p.drawText(QPointF(20.4, 100.2), text);
    });
    const QImage kept = drawn([&](QPainter& p) {
        p.setPen(Qt::black);
        texts.draw(p, QPointF(20.4, 100.2), text);
    });
    EXPECT_LE((inked(painted).topLeft() - inked(kept).topLeft()).manhattanLength(), 1);
}

// ---- Table cells ----------------------------------------------------------------------------

// The texts a painter draws as texts (a glyph run drawn as such has none).
class TextRecorder : public QPaintDevice {
public:
    QStringList texts;
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 400;
        case PdmHeight:
            return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        TextRecorder* device;
        explicit Engine(TextRecorder* d) : device(d) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            device->texts << item.text();
        }
        Type type() const override { return User; }
    };
    mutable Engine m_engine{this};
};

// A figure wider than its cell is shortened with an ellipsis, as the style
// does; the cells used to cut it to its last digits, another figure.
TEST(TableCells, AFigureTooWideIsShortenedNotCut) {
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "$1,234,567.89");
    model.setData(model.index(0, 0), int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    QTableView table;
    table.setModel(&model);
    auto* delegate = new StaticTextDelegate(&table);
    table.setItemDelegate(delegate);
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.widget = &table;
    option.rect = QRect(0, 0, 60, 24);
    option.textElideMode = Qt::ElideRight;
    TextRecorder device;
    QPainter painter(&device);
    delegate->paint(&painter, option, model.index(0, 0));
    painter.end();
    ASSERT_EQ(device.texts.size(), 1);
    EXPECT_TRUE(device.texts.front().endsWith(QChar(0x2026))) << device.texts.front().toStdString();
    EXPECT_TRUE(device.texts.front().startsWith("$1")) << device.texts.front().toStdString();
}

} // namespace herdcalc
