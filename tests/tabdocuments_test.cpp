// Each tab of the Analysis window prints pages of its own making: a title,
// the case's inputs and the price slide, the tab's settings and every figure
// of its table, drawn as text and lines without grabbing a widget.
#include "analysiswindow.h"
#include "budgettext.h"
#include "charttab.h"
#include "commandoutput.h"
#include "comparetab.h"
#include "formfixture.h"
#include "printing.h"
#include "regional.h"
#include "risktab.h"
#include "seasontab.h"
#include "tempdir.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <fstream>

namespace herdcalc {

namespace {

// Counts the paint events any widget of a window receives: a widget grabbed
// or rendered onto a page gets one.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : m_window(window) {
        QApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            (watched == m_window || m_window->isAncestorOf(static_cast<QWidget*>(watched))))
            ++count;
        return false;
    }

private:
    QWidget* m_window;
};

// Every text a model shows, headers included (a header may be printed on
// two lines: each part on its own).
QStringList textsOf(const QAbstractItemModel& model) {
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c)
        for (const QString& part :
             model.headerData(c, Qt::Horizontal).toString().split(QRegularExpression(": |\n")))
            texts << part.trimmed();
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            texts << model.index(r, c).data().toString();
    texts.removeAll(QString());
    return texts;
}

} // namespace

struct TabPage {
    const char* name;
    int tab;
    const char* settings; // a line of the tab's own settings
    const char* table;    // the object name of the view whose every text is printed
};

class TabDocumentTest : public FormTest, public testing::WithParamInterface<TabPage> {
protected:
    void SetUp() override {
        FormTest::SetUp();
        leaveSplash();
        TInputSet inputs = defaultScreen();
        inputs.NoHead = 120;
        inputs.sellPrice = 82;
        form->loadCase({"Spring steers", inputs});
        form->analysisButtonClick();
        window = form->analysisWindow();
        window->findChild<QSpinBox*>("riskDraws")->setValue(1000);
        auto* slide = window->findChild<QLineEdit*>("slideEdit");
        slide->clear();
        QTest::keyClicks(slide, "10");
        window->compare().choose({0});
    }
    void show(int tab) {
        window->findChild<QTabWidget*>("analysisTabs")->setCurrentIndex(tab);
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !window->risk().running() && !window->season().riskRunning(); }, 60000));
        QApplication::processEvents();
    }
    QString printed(const TempDir& dir, int tab, int* paints = nullptr) {
        QWidget* page = window->findChild<QTabWidget*>("analysisTabs")->widget(tab);
        const std::string path = dir.file("tab.pdf");
        {
            QPdfWriter writer(QString::fromStdString(path));
            writer.setResolution(kDocumentResolution);
            writer.setPageSize(defaultPageSize(QLocale::system()));
            PaintCounter counter(window);
            EXPECT_TRUE(window->paintTabDocument(page, writer));
            if (paints) *paints = counter.count;
        }
        pdfBytes =
            static_cast<qint64>(std::ifstream(path, std::ios::ate | std::ios::binary).tellg());
        // The font joins ff, fi and fl into one glyph; the text is compared without.
        return QString::fromStdString(commandOutput("pdftotext -layout '" + path + "' -"))
            .replace(QChar(0xFB00), "ff")
            .replace(QChar(0xFB01), "fi")
            .replace(QChar(0xFB02), "fl");
    }

    AnalysisWindow* window = nullptr;
    qint64 pdfBytes = 0;
};

TEST_P(TabDocumentTest, APageOfItsOwnWithTheCaseTheSlideTheSettingsAndEveryFigure) {
    const TabPage& p = GetParam();
    show(p.tab);
    TempDir dir;
    int paints = -1;
    const QString text = printed(dir, p.tab, &paints);
    EXPECT_EQ(paints, 0) << "a widget was drawn onto the page";
    EXPECT_LT(pdfBytes, 100 * 1024);
    const QString tabText =
        window->findChild<QTabWidget*>("analysisTabs")->tabText(p.tab).remove('&');
    for (const QString& part :
         {"HerdCalc - " + tabText + ": Spring steers, ",
          QStringLiteral("Price slide: 10.00 $/cwt per 100 lb"), QStringLiteral("Budget per head"),
          QString(p.settings), QStringLiteral("HerdCalc 1")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    // Every input, whatever the Default Screen's, and the budget line by
    // line to the net return a banker can check.
    for (const QStringList& input : inputRows(window->shownCase()))
        EXPECT_TRUE(text.contains(input[1])) << input.join(' ').toStdString();
    EXPECT_TRUE(text.contains("Number of head")) << text.toStdString();
    EXPECT_TRUE(text.contains("Depreciation")) << text.toStdString();
    for (const BudgetRow& row : budgetRows(window->shownCase()))
        EXPECT_TRUE(text.contains(row.caption) && text.contains(row.amount))
            << row.caption.toStdString() << " " << row.amount.toStdString();
    EXPECT_TRUE(text.contains("Net return per head")) << text.toStdString();
    EXPECT_TRUE(text.contains(form->control<QLabel>("netRetLabel")->text().trimmed()));
    QStringList figures;
    if (*p.table == 0) {
        figures = window->chart().breakevenLabels();
    } else {
        const auto* view = window->findChild<QAbstractItemView*>(p.table);
        ASSERT_NE(view, nullptr) << p.table;
        figures = textsOf(*view->model());
    }
    EXPECT_FALSE(figures.isEmpty());
    for (const QString& figure : figures)
        EXPECT_TRUE(text.contains(figure)) << figure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, TabDocumentTest,
    testing::Values(TabPage{"WhatIf", 0, "Rows: ", "whatIfTable"},
                    TabPage{"Targets", 1, "Target net return per head: $0.00", "targetsTable"},
                    TabPage{"Chart", 2, "Net return per head against", ""},
                    TabPage{"Compare", 3, "; differences from the reference (the first chosen)",
                            "compareTable"},
                    TabPage{"Risk", 4, "Draws: 1,000; seed: 1", "riskSummary"},
                    TabPage{"Season", 5, "Start date: ", "seasonTable"},
                    TabPage{"Feedyard", 7, "Feedyard settings", "feedyardTable"}),
    [](const testing::TestParamInfo<TabPage>& info) { return std::string(info.param.name); });

} // namespace herdcalc

namespace herdcalc {

// Eight cases side by side on a landscape page: the font shrinks until
// every header and figure fits whole, none cut at the page's edge.
TEST(AnalysisDocumentTable, EightWideColumnsFitALandscapePageWhole) {
    TempDir dir;
    const std::string path = dir.file("wide.pdf");
    std::vector<AnalysisDocument::Cell> headers{{"", {}, {}, true}};
    for (int c = 1; c <= 8; ++c)
        headers.push_back(
            {QStringLiteral("Spring steers %1 hd:\n(reference)").arg(c * 120), {}, {}, true});
    std::vector<std::vector<AnalysisDocument::Cell>> rows;
    for (int r = 0; r < 3; ++r) {
        std::vector<AnalysisDocument::Cell>& row = rows.emplace_back();
        row.push_back({"Total net return (loss)", {}, {}, false});
        for (int c = 1; c <= 8; ++c)
            row.push_back(
                {QStringLiteral("($1,234,567.%1) [+$9,876.54]").arg(10 * r + c), {}, {}, false});
    }
    {
        QPdfWriter writer(QString::fromStdString(path));
        writer.setResolution(kDocumentResolution);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageOrientation(QPageLayout::Landscape);
        AnalysisDocument document(writer, "HerdCalc - Compare: wide");
        document.table(headers, rows);
        ASSERT_TRUE(document.finish());
    }
    const QString text =
        QString::fromStdString(commandOutput("pdftotext -layout '" + path + "' -"));
    for (int c = 1; c <= 8; ++c) {
        EXPECT_TRUE(text.contains(QStringLiteral("Spring steers %1 hd:").arg(c * 120))) << c;
        EXPECT_TRUE(text.contains(QStringLiteral("($1,234,567.%1) [+$9,876.54]").arg(20 + c))) << c;
    }
}

} // namespace herdcalc
