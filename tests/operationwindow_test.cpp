#include "cashflowview.h"
#include "commandoutput.h"
#include "formfixture.h"
#include "numberfield.h"
#include "operationwindow.h"
#include "tempdir.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QDateEdit>
#include <QPdfWriter>
#include <QTableWidget>
#include <sys/stat.h>
#include <unistd.h>

namespace herdcalc {

class OperationWindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        openWindow(dir.file("herdcalc.dat"));
        AnalysisWindow* analysis = openAnalysisWindow();
        QTest::mouseClick(analysis->findChild<QPushButton*>("operationButton"), Qt::LeftButton);
        window = analysis->findChild<OperationWindow*>("operationWindow");
        ASSERT_NE(window, nullptr);
        window->setErrorReporter([this](const QString&, const QString& text) { reports << text; });
        window->setSaveFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) { return savePath; });
        QTest::mouseClick(child<QPushButton>("operationAddOnScreen"), Qt::LeftButton);
        child<QDateEdit>("operationStart0")->setDate(QDate(2026, 5, 1));
        QApplication::processEvents();
        type("operationRate", "9");
    }
    template <class T> T* child(const char* name) { return window->findChild<T*>(name); }
    void type(const char* name, const QString& text) {
        NumberField* field = child<NumberField>(name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    QTableWidget* table() { return child<QTableWidget>("cashFlowTable"); }
    int rowOf(const QString& name) {
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->verticalHeaderItem(r)->text() == name) return r;
        return -1;
    }

    TempDir dir;
    QString savePath = QString::fromStdString(dir.file("operation.herdop"));
    OperationWindow* window = nullptr;
};

// The Default Screen started 1 May 2026 on a 9 % line: May's interest on
// the screen, in the CSV and on the lender's page is the model's.
TEST_F(OperationWindowTest, TheCashFlowOnScreenInTheCsvAndOnThePage) {
    const OperationFigures& f = window->figures();
    ASSERT_FALSE(f.months.empty());
    EXPECT_EQ(table()->horizontalHeaderItem(0)->text().section('\n', 0, 0), "May 2026");
    const double mayInterest = f.months.front().flows[static_cast<size_t>(CashRow::Interest)];
    const QString shown = table()->item(rowOf("Interest paid"), 0)->text();
    EXPECT_EQ(shown, qs(moneyText(mayInterest, 0, 0, TRegionalSettings::usEnglish())));
    EXPECT_TRUE(window->csv().contains("Interest paid," +
                                       qs(moneyText(mayInterest, 0, 2, plainNumberSettings()))))
        << window->csv().toStdString();
    TempDir pages;
    const std::string path = pages.file("operation.pdf");
    {
        QPdfWriter writer(QString::fromStdString(path));
        writer.setResolution(kDocumentResolution);
        writer.setPageOrientation(QPageLayout::Landscape);
        ASSERT_TRUE(window->paintDocument(writer));
    }
    const QString page =
        QString::fromStdString(commandOutput("pdftotext -layout '" + path + "' -"));
    EXPECT_TRUE(page.contains(shown)) << page.toStdString();
    EXPECT_TRUE(page.contains("Peak borrowing: ")) << page.toStdString();
    EXPECT_TRUE(page.contains("Default Screen")) << page.toStdString();
}

// Over the limit the month turns red and a sentence names it; the figures stay.
TEST_F(OperationWindowTest, AMonthOverTheLimitIsNamed) {
    type("operationLimit", "1000");
    const QStringList& over = window->cashFlow().overLimitLines();
    ASSERT_FALSE(over.isEmpty());
    EXPECT_TRUE(over.front().startsWith("In May the line would need $"))
        << over.front().toStdString();
    EXPECT_TRUE(over.front().endsWith(" over its limit.")) << over.front().toStdString();
    EXPECT_TRUE(child<QLabel>("operationSummary")->text().contains(over.front()));
    EXPECT_FALSE(window->figures().months.empty());
}

// A limit of 0 is refused by name and changes nothing; no lot, no cash flow.
TEST_F(OperationWindowTest, BadInputSaysWhatIsWrong) {
    const double interest = window->figures().interestPaid;
    type("operationLimit", "0");
    EXPECT_EQ(child<QLabel>("operationProblem")->text(), "Line limit: use an amount above $0.");
    EXPECT_EQ(window->figures().interestPaid, interest);
    child<QTableWidget>("operationLots")->selectRow(0);
    QTest::mouseClick(child<QPushButton>("operationRemove"), Qt::LeftButton);
    EXPECT_TRUE(child<QLabel>("operationSummary")->text().startsWith("The operation has no lot"));
}

// The operation's file holds the lots' copies: it opens the same elsewhere,
// and says when the case of a lot's name is no longer in herdcalc.dat.
TEST_F(OperationWindowTest, SavedAndOpenedItStandsAlone) {
    QTest::mouseClick(child<QPushButton>("operationSave"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(savePath));
    const Operation saved = window->operation();
    ASSERT_TRUE(window->openFrom(savePath));
    EXPECT_EQ(window->operation().lots.size(), 1u);
    EXPECT_EQ(window->operation().lots.front().positions, saved.lots.front().positions);
    EXPECT_EQ(window->operation().lots.front().start, (CalendarDate{2026, 5, 1}));
    EXPECT_DOUBLE_EQ(window->operation().line.rate, 0.09);
    EXPECT_EQ(window->openNote(),
              "\"Default Screen\" is no longer in herdcalc.dat: the lot keeps its copy.");
    // Not an operation: said, and the operation on screen stays.
    QFile junk(QString::fromStdString(dir.file("junk.herdop")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not json");
    junk.close();
    EXPECT_FALSE(window->openFrom(junk.fileName()));
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports.back().contains("was not opened: it is not a HerdCalc operation"));
    EXPECT_EQ(window->operation().lots.size(), 1u);
}

// "Season 2026" typed in Save… is saved as "Season 2026.herdop", which
// Open… lists; the cash flow's CSV likewise.
TEST_F(OperationWindowTest, ANameTypedWithoutItsExtensionGetsIt) {
    savePath = QString::fromStdString(dir.file("Season 2026"));
    QTest::mouseClick(child<QPushButton>("operationSave"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(savePath + ".herdop"));
    savePath = QString::fromStdString(dir.file("Cash flow"));
    QTest::mouseClick(child<QPushButton>("operationCsv"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(savePath + ".csv"));
    EXPECT_FALSE(QFile::exists(savePath));
    EXPECT_TRUE(reports.isEmpty()) << reports.join('|').toStdString();
}

// A named pipe chosen in Open… is refused at once with a reason: opening it
// for reading would wait for a writer for ever.
TEST_F(OperationWindowTest, OpeningWhatIsNotARegularFileIsRefused) {
    const std::string fifo = dir.file("pipe.herdop");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);
    EXPECT_FALSE(window->openFrom(QString::fromStdString(fifo)));
    ::alarm(0);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0],
              QString::fromStdString(fifo) + " was not opened: it is not a regular file.");
    EXPECT_EQ(window->operation().lots.size(), 1u);
}

} // namespace herdcalc

namespace herdcalc {

// Ctrl+Shift+O in the Analysis window opens the one Operation window.
TEST_F(FormTest, CtrlShiftOOpensTheOneOperationWindow) {
    AnalysisWindow* analysis = openAnalysisWindow();
    QApplication::setActiveWindow(analysis);
    ASSERT_TRUE(QTest::qWaitForWindowActive(analysis));
    QTest::keyClick(analysis, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    auto* operation = analysis->findChild<OperationWindow*>("operationWindow");
    ASSERT_NE(operation, nullptr);
    EXPECT_TRUE(operation->isVisible());
    QTest::mouseClick(analysis->findChild<QPushButton*>("operationButton"), Qt::LeftButton);
    EXPECT_EQ(analysis->findChildren<OperationWindow*>().size(), 1);
}

} // namespace herdcalc
