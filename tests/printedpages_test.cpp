// Every printed page of the program as a reader sees it: rendered in grey at
// a low resolution, no table cell is filled dark and the page is not ink,
// and its text is there. A page added later joins the table below.
#include "analysisdocument.h"
#include "analysiswindow.h"
#include "comparetab.h"
#include "formfixture.h"
#include "lotsmodel.h"
#include "numberfield.h"
#include "operationwindow.h"
#include "pagepicture.h"
#include "printing.h"
#include "regional.h"
#include "risktab.h"
#include "seasontab.h"

#include <QPdfWriter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace herdcalc {

namespace {

// At 40 dpi a line of text is about eight pixels high and a stroke one or
// two wide: a dark square of six pixels is a filled area, not a letter.
constexpr int kMostDarkSquare = 6;
constexpr double kMostInk = 0.06;

void expectReadable(const std::string& pdf, const std::string& what, const QString& title) {
    const std::vector<PagePicture> pages = renderPdfPages(pdf);
    ASSERT_FALSE(pages.empty()) << what << ": no page rendered";
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_LT(pages[i].largestDarkSquare(), kMostDarkSquare)
            << what << ", page " << i + 1 << ": an area is filled dark";
        EXPECT_LT(pages[i].darkShare(), kMostInk) << what << ", page " << i + 1;
        EXPECT_GT(pages[i].darkShare(220), 0.0002) << what << ", page " << i + 1 << " is blank";
    }
    const QString text = QString::fromStdString(commandOutput("pdftotext '" + pdf + "' -"));
    EXPECT_TRUE(text.contains(title)) << what << ": " << text.left(400).toStdString();
}

} // namespace

class PrintedPagesTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        window = openAnalysisWindow();
        window->findChild<QSpinBox*>("riskDraws")->setValue(1000);
        window->compare().choose({0});
    }
    void waitForRuns() {
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !window->risk().running() && !window->season().riskRunning(); }, 60000));
        QApplication::processEvents();
    }
    OperationWindow* operationWindow() {
        QTest::mouseClick(window->findChild<QPushButton*>("operationButton"), Qt::LeftButton);
        return window->findChild<OperationWindow*>("operationWindow");
    }

    TempDir dir;
    AnalysisWindow* window = nullptr;
};

TEST_F(PrintedPagesTest, TheMainReport) {
    savePath = QString::fromStdString(dir.file("report.pdf"));
    window->saveReportPdf();
    ASSERT_TRUE(reports.isEmpty()) << reports.join('|').toStdString();
    expectReadable(savePath.toStdString(), "the report", "Default Screen");
}

TEST_F(PrintedPagesTest, EveryAnalysisTabOnLetterAndA4) {
    auto* tabs = window->findChild<QTabWidget*>("analysisTabs");
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        waitForRuns();
        for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
            const std::string path = dir.file("tab.pdf");
            {
                QPdfWriter writer(QString::fromStdString(path));
                writer.setResolution(kDocumentResolution);
                writer.setPageSize(QPageSize(paper));
                ASSERT_TRUE(window->paintTabDocument(tabs->widget(t), writer));
            }
            expectReadable(path, tabs->tabText(t).remove('&').toStdString(), "Default Screen");
        }
    }
}

// The lender's page of one lot over a few months and of lots across a
// year's end, in both locales, on A4 and Letter, portrait and landscape:
// month columns are text on white, only a month over the limit has a light
// colour. HERDCALC_KEEP_PAGES names a folder that keeps each page for a
// reader to look at.
TEST_F(PrintedPagesTest, TheLendersPage) {
    OperationWindow* operation = operationWindow();
    ASSERT_NE(operation, nullptr);
    auto* lots = operation->findChild<QTableView*>("operationLots")->model();
    const auto start = [&](int row, const QDate& date) {
        lots->setData(lots->index(row, LotsModel::Start), date, Qt::EditRole);
        QApplication::processEvents();
    };
    QTest::mouseClick(operation->findChild<QPushButton*>("operationAddOnScreen"), Qt::LeftButton);
    start(0, QDate(2026, 5, 1));
    const QString keep = qEnvironmentVariable("HERDCALC_KEEP_PAGES");
    const auto print = [&](const std::string& what) {
        for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4})
            for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
                const std::string name =
                    what + (paper == QPageSize::A4 ? " A4" : " Letter") +
                    (orientation == QPageLayout::Portrait ? " portrait" : " landscape");
                const std::string path = dir.file("lender.pdf");
                {
                    QPdfWriter writer(QString::fromStdString(path));
                    writer.setResolution(kDocumentResolution);
                    writer.setPageSize(QPageSize(paper));
                    writer.setPageOrientation(orientation);
                    ASSERT_TRUE(operation->paintDocument(writer));
                }
                expectReadable(path, name, "Operation");
                if (!keep.isEmpty())
                    QFile::copy(QString::fromStdString(path),
                                keep + "/" + QString::fromStdString(name) + ".pdf");
            }
    };
    print("one lot");
    QTest::mouseClick(operation->findChild<QPushButton*>("operationAddOnScreen"), Qt::LeftButton);
    start(1, QDate(2026, 11, 20));
    operation->findChild<NumberField*>("operationLimit")->setTypedText("30000");
    print("two lots across the year's end");
    form->setRegionalSettings(regionalSettingsOf("de_DE.UTF-8"));
    form->openOperation();
    print("two lots, de_DE");
}

} // namespace herdcalc
