#include "casefile.h"
#include "cashflowview.h"
#include "commandoutput.h"
#include "formfixture.h"
#include "lotsmodel.h"
#include "numberfield.h"
#include "operationfile.h"
#include "operationwindow.h"
#include "regional.h"
#include "seasonsettings.h"
#include "tempdir.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfWriter>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <sys/stat.h>
#include <unistd.h>

namespace herdcalc {

class OperationWindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        openWindow(dir.file("herdcalc.dat"));
        openOperation();
        QTest::mouseClick(child<QPushButton>("operationAddOnScreen"), Qt::LeftButton);
        setStart(0, QDate(2026, 5, 1));
        type("operationRate", "9");
    }
    void openOperation() {
        AnalysisWindow* analysis = openAnalysisWindow();
        QTest::mouseClick(analysis->findChild<QPushButton*>("operationButton"), Qt::LeftButton);
        window = analysis->findChild<OperationWindow*>("operationWindow");
        ASSERT_NE(window, nullptr);
        window->setErrorReporter([this](const QString&, const QString& text) { reports << text; });
        window->setSaveFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) { return savePath; });
        window->setSaveQuestion([this](QWidget*, const QString&, const QString& text) {
            questions << text;
            return answer;
        });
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
    QAbstractItemModel* lots() { return child<QTableView>("operationLots")->model(); }
    // As the start's date box does when its edit is done.
    void setStart(int row, const QDate& date) {
        lots()->setData(lots()->index(row, LotsModel::Start), date, Qt::EditRole);
        QApplication::processEvents();
    }
    // As a click on the tick does.
    void include(int row, bool included) {
        lots()->setData(lots()->index(row, LotsModel::Case), included ? Qt::Checked : Qt::Unchecked,
                        Qt::CheckStateRole);
        QApplication::processEvents();
    }
    QTableView* table() { return child<QTableView>("cashFlowTable"); }
    int rowOf(const QString& name) {
        for (int r = 0; r < table()->model()->rowCount(); ++r)
            if (table()->model()->headerData(r, Qt::Vertical).toString() == name) return r;
        return -1;
    }
    QString cell(const QString& row, int column) {
        return table()->model()->index(rowOf(row), column).data().toString();
    }
    QString heading(int column) {
        return table()->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString summary() { return child<QLabel>("operationSummary")->text(); }
    // The operation's file as JSON, changed by a test and written back.
    QJsonObject savedJson() {
        QFile file(savePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    QString writeJson(const QJsonObject& root, const char* name) {
        const QString path = QString::fromStdString(dir.file(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(root).toJson());
        return path;
    }
    QString printed(QPageLayout::Orientation orientation = QPageLayout::Landscape) {
        const std::string path = pages.file("operation.pdf");
        {
            QPdfWriter writer(QString::fromStdString(path));
            writer.setResolution(kDocumentResolution);
            writer.setPageOrientation(orientation);
            EXPECT_TRUE(window->paintDocument(writer));
        }
        return QString::fromStdString(commandOutput("pdftotext -layout '" + path + "' -"));
    }

    TempDir dir;
    TempDir pages;
    QString savePath = QString::fromStdString(dir.file("operation.herdop"));
    OperationWindow* window = nullptr;
    QStringList questions;
    SaveAnswer answer = SaveAnswer::Cancel;
};

// The Default Screen started 1 May 2026 on a 9 % line: May's interest on
// the screen, in the CSV and on the lender's page is the model's.
TEST_F(OperationWindowTest, TheCashFlowOnScreenInTheCsvAndOnThePage) {
    const OperationFigures& f = window->figures();
    ASSERT_FALSE(f.months.empty());
    EXPECT_EQ(heading(0), "May 2026");
    const double mayInterest = f.months.front().flows[static_cast<size_t>(CashRow::Interest)];
    const QString shown = cell("Interest paid on the line", 0);
    EXPECT_EQ(shown, qs(moneyText(mayInterest, 0, 0, TRegionalSettings::usEnglish())));
    EXPECT_TRUE(window->csv().contains("Interest paid on the line," +
                                       qs(moneyText(mayInterest, 0, 2, plainNumberSettings()))))
        << window->csv().toStdString();
    const QString page = printed();
    EXPECT_TRUE(page.contains(shown)) << page.toStdString();
    EXPECT_TRUE(page.contains("Peak borrowing: ")) << page.toStdString();
    EXPECT_TRUE(page.contains("Default Screen")) << page.toStdString();
}

// Over the limit the month turns red and a sentence names it with its
// year; the figures stay.
TEST_F(OperationWindowTest, AMonthOverTheLimitIsNamed) {
    type("operationLimit", "1000");
    const QStringList& over = window->cashFlow().overLimitLines();
    ASSERT_FALSE(over.isEmpty());
    EXPECT_TRUE(over.front().startsWith("In May 2026 the line would need $"))
        << over.front().toStdString();
    EXPECT_TRUE(over.front().endsWith(" over its limit.")) << over.front().toStdString();
    EXPECT_TRUE(summary().contains(over.front()));
    EXPECT_FALSE(window->figures().months.empty());
}

// A limit of 0 is refused by name and changes nothing; no lot, no cash flow.
TEST_F(OperationWindowTest, BadInputSaysWhatIsWrong) {
    const double interest = window->figures().interestPaid;
    type("operationLimit", "0");
    EXPECT_EQ(child<QLabel>("operationProblem")->text(),
              "Line limit: \"0\" is below its least, $1.");
    EXPECT_EQ(window->figures().interestPaid, interest);
    child<QTableView>("operationLots")->selectRow(0);
    QTest::mouseClick(child<QPushButton>("operationRemove"), Qt::LeftButton);
    EXPECT_TRUE(summary().startsWith("The operation has no lot")) << summary().toStdString();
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

// Clearing the tick of the last lot included, or opening a file whose lots
// are all left out, keeps the window and every lot, and says why there is
// no cash flow.
TEST_F(OperationWindowTest, NoLotIncludedKeepsEveryLot) {
    include(0, false);
    ASSERT_EQ(window->operation().lots.size(), 1u);
    EXPECT_FALSE(window->operation().lots[0].included);
    EXPECT_EQ(child<QLabel>("operationProblem")->text(),
              "The operation has no lot included: add a saved case or tick one.");
    EXPECT_EQ(window->lots().text(0, LotsModel::Head), "100");
    EXPECT_EQ(window->lots().text(0, LotsModel::Sale), "29 Aug 2026");
    EXPECT_EQ(table()->model()->columnCount(), 0);
    QTest::mouseClick(child<QPushButton>("operationSave"), Qt::LeftButton);
    include(0, true);
    ASSERT_TRUE(window->openFrom(savePath));
    EXPECT_EQ(window->operation().lots.size(), 1u);
    EXPECT_FALSE(window->operation().lots[0].included);
    EXPECT_TRUE(summary().startsWith("The operation has no lot included"))
        << summary().toStdString();
    EXPECT_TRUE(window->isVisible());
}

// The title names the file and marks changes not saved; closing the window
// (Escape, Ctrl+W) or quitting the program over them asks Save, Discard or
// Cancel, and each answer does what it says.
TEST_F(OperationWindowTest, ChangesNotSavedAreAskedAbout) {
    EXPECT_EQ(window->windowTitle(), "Operation — not saved*");
    savePath = QString::fromStdString(dir.file("Season 2026.herdop"));
    QTest::mouseClick(child<QPushButton>("operationSave"), Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), "Operation — Season 2026.herdop");
    include(0, false);
    EXPECT_EQ(window->windowTitle(), "Operation — Season 2026.herdop*");
    const auto escape = [this] {
        QTest::keyClick(child<QTableView>("operationLots"), Qt::Key_Escape);
    };
    const auto ctrlW = [this] {
        QTest::keyClick(child<QTableView>("operationLots"), Qt::Key_W, Qt::ControlModifier);
    };
    struct Close {
        const char* how;
        std::function<void()> close;
        SaveAnswer answer;
        bool closed;
        bool savedLeftOut; // the file holds the lot left out
        bool shownLeftOut; // the window holds it so
    };
    for (const Close& c : {
             Close{"Escape, Cancel", escape, SaveAnswer::Cancel, false, false, true},
             Close{"Ctrl+W, Discard", ctrlW, SaveAnswer::Discard, true, false, false},
             Close{"Escape, Save", escape, SaveAnswer::Save, true, true, true},
         }) {
        SCOPED_TRACE(c.how);
        if (!window->isVisible()) form->openOperation();
        include(0, false);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        questions.clear();
        answer = c.answer;
        c.close();
        QApplication::processEvents();
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions[0],
                  "The operation Season 2026.herdop has changes that are not saved. Save them?");
        EXPECT_EQ(window->isVisible(), !c.closed);
        EXPECT_EQ(window->operation().lots[0].included, !c.shownLeftOut);
        QFile file(savePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<Operation> saved =
            operationFromJson(file.readAll(), TRegionalSettings::usEnglish(), nullptr);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->lots[0].included, !c.savedLeftOut);
    }
    // Nothing to save: no question.
    questions.clear();
    if (!window->isVisible()) form->openOperation();
    window->close();
    EXPECT_TRUE(questions.isEmpty());
}

// Quitting the program (the exit question's YES) over changes not saved
// asks too; Cancel keeps the program and the changes.
TEST_F(OperationWindowTest, QuittingOverChangesNotSavedAsks) {
    answer = SaveAnswer::Cancel;
    form->Button4Click();
    form->Button7Click();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->control<QWidget>("ClosePanel")->isHidden());
    EXPECT_EQ(window->operation().lots.size(), 1u);
    // Ctrl+Q in the Operation window asks the main window's exit question.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(child<QTableView>("operationLots"), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->control<QWidget>("ClosePanel")->isHidden());
    answer = SaveAnswer::Discard;
    form->Button7Click();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_FALSE(form->isVisible());
}

// "Add the case on screen" adds the case as the main window shows it at
// the click, not as it was when the Operation window was last shown.
TEST_F(OperationWindowTest, TheCaseOnScreenIsTheOneAdded) {
    typeOver(InputKey::NoHead, "1000");
    QApplication::processEvents();
    QTest::mouseClick(child<QPushButton>("operationAddOnScreen"), Qt::LeftButton);
    ASSERT_EQ(window->operation().lots.size(), 2u);
    EXPECT_EQ(window->operation().lots[1].positions.NoHead, 1000);
    EXPECT_EQ(window->lots().text(1, LotsModel::Head), "1,000");
}

// A head or days typed 0, which the main window takes as 1 (its box still
// showing 0 where the spinner stood at 1 already), is not added as a lot
// of 1: the refusal names the case and the box.
TEST_F(OperationWindowTest, AHeadOrDaysTypedZeroIsRefused) {
    for (const auto& [key, said] :
         {std::pair{InputKey::NoHead, "Number of head \"0\" is below its least, 1 head"},
          std::pair{InputKey::NoDays, "Days on pasture \"0\" is below its least, 1 days"}}) {
        const QString before = edit(key)->text();
        typeOver(key, "1");
        typeOver(key, "0");
        EXPECT_EQ(edit(key)->text(), "0");
        QApplication::processEvents();
        reports.clear();
        QTest::mouseClick(child<QPushButton>("operationAddOnScreen"), Qt::LeftButton);
        EXPECT_EQ(window->operation().lots.size(), 1u);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0],
                  QString("\"Default Screen\" was not added to the operation: ") + said + ".");
        typeOver(key, before);
    }
}

// The first Open after the program starts compares the lots with the
// cases of herdcalc.dat as read, not with a listing still to come.
TEST_F(OperationWindowTest, TheFirstOpenComparesWithTheCasesSaved) {
    QTest::mouseClick(child<QPushButton>("operationSave"), Qt::LeftButton);
    {
        CaseFile cases(dir.file("herdcalc.dat"));
        cases.openCaseFile();
        cases.appendCase({"Default Screen", defaultScreen()});
        cases.closeCaseFile();
    }
    openWindow(dir.file("herdcalc.dat")); // the program started again
    openOperation();
    ASSERT_TRUE(window->openFrom(savePath));
    EXPECT_EQ(window->openNote(), "");
}

// One range of dates for the date box, the figures and the file: the box
// takes 1900 to 2199, and a file with a date outside it, or no date of the
// calendar, is refused by the lot and the date.
TEST_F(OperationWindowTest, OneRangeOfDates) {
    QTableView* view = child<QTableView>("operationLots");
    view->setCurrentIndex(lots()->index(0, LotsModel::Start));
    view->edit(view->currentIndex());
    auto* editor = view->findChild<QDateEdit*>("operationStartEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(editor->maximumDate(), QDate(2199, 12, 31));
    EXPECT_EQ(editor->date(), QDate(2026, 5, 1));
    editor->setDate(QDate(2027, 3, 10));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(window->operation().lots[0].start, (CalendarDate{2027, 3, 10}));
    // A date the box would not take changes nothing.
    setStart(0, QDate(2200, 1, 1));
    EXPECT_EQ(window->operation().lots[0].start, (CalendarDate{2027, 3, 10}));
    // Both dates of the table in one form, with the year.
    EXPECT_EQ(window->lots().text(0, LotsModel::Start), "10 Mar 2027");
    EXPECT_EQ(window->lots().text(0, LotsModel::Sale), "8 Jul 2027");
}

// A file is read through the checks a typed value meets: each value a box
// would refuse refuses the file by the lot or setting that holds it.
TEST_F(OperationWindowTest, AFileHoldingWhatABoxRefusesIsRefused) {
    QTest::mouseClick(child<QPushButton>("operationSave"), Qt::LeftButton);
    const QJsonObject good = savedJson();
    struct Bad {
        const char* what;
        std::function<void(QJsonObject&)> change;
        const char* why;
    };
    const auto lot = [](QJsonObject& root, const char* key, const QJsonValue& value) {
        QJsonArray lots = root["lots"].toArray();
        QJsonObject first = lots[0].toObject();
        first[key] = value;
        lots[0] = first;
        root["lots"] = lots;
    };
    const auto line = [](QJsonObject& root, const char* key, const char* value) {
        QJsonObject settings = root["line"].toObject();
        settings[key] = value;
        root["line"] = settings;
    };
    for (const Bad& bad : {
             Bad{"no such day", [&](QJsonObject& r) { lot(r, "start", "2026-02-31"); },
                 "the lot \"Default Screen\" starts on \"2026-02-31\", which is not a date"},
             Bad{"before 1900", [&](QJsonObject& r) { lot(r, "start", "1899-12-31"); },
                 "the lot \"Default Screen\" starts on 31 Dec 1899, outside the years 1900 to "
                 "2199"},
             Bad{"after 2199", [&](QJsonObject& r) { lot(r, "start", "2200-01-01"); },
                 "the lot \"Default Screen\" starts on 1 Jan 2200, outside the years 1900 to "
                 "2199"},
             Bad{"no head",
                 [&](QJsonObject& r) {
                     QJsonArray positions = r["lots"][0]["positions"].toArray();
                     positions[0] = 0;
                     lot(r, "positions", positions);
                 },
                 "the lot \"Default Screen\": Number of head 0 head is below its least, 1 head"},
             Bad{"ranges", [&](QJsonObject& r) { lot(r, "ranges", "sideways"); },
                 "the lot \"Default Screen\" names no ranges (\"today\" or \"designed\")"},
             Bad{"a limit of 1e300", [&](QJsonObject& r) { line(r, "limit", "1e+300"); },
                 "the Line limit \"1e+300\" is above its most, $10,000,000,000"},
             Bad{"a negative minimum", [&](QJsonObject& r) { line(r, "minimumCash", "-5"); },
                 "the Minimum cash balance \"-5\" is below its least, $0"},
             Bad{"a rate of words", [&](QJsonObject& r) { line(r, "rate", "high"); },
                 "the Interest rate on the line \"high\" is not a number"},
             Bad{"vet monthly",
                 [&](QJsonObject& r) {
                     QJsonObject timing = r["timing"].toObject();
                     timing["vet"] = "monthly";
                     r["timing"] = timing;
                 },
                 "the timing of vet and medicine is \"monthly\", which its box does not offer"},
         }) {
        SCOPED_TRACE(bad.what);
        QJsonObject root = good;
        bad.change(root);
        const QString path = writeJson(root, "bad.herdop");
        reports.clear();
        EXPECT_FALSE(window->openFrom(path));
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0], path + " was not opened: " + bad.why + ".");
        EXPECT_EQ(window->operation().lots[0].start, (CalendarDate{2026, 5, 1}));
    }
}

// The chart draws whatever the figures hold, at once: a balance near the
// largest double, an infinity or a NaN makes no loop run on.
TEST_F(OperationWindowTest, TheChartDrawsAnyFigures) {
    Operation operation = window->operation();
    OperationFigures figures = window->figures();
    CashFlowView view;
    view.setFigures(figures, operation, TRegionalSettings::usEnglish());
    // The view draws the figures where they are: changed after they were
    // set, as no window would, they reach the chart alone.
    for (const double balance : {1.7e308, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(), -1e300, 1e-300}) {
        for (CashMonth& month : figures.months)
            month.peakLine = balance;
        operation.line.limit = balance;
        QImage image(600, 240, QImage::Format_RGB32);
        QPainter painter(&image);
        ::alarm(20);
        view.paintChart(painter, QRectF(image.rect()));
        ::alarm(0);
    }
}

// The lender reads the page alone: the operation by name and the day it
// was printed, each lot's inputs that move money, the line's settings and
// every figure in the program's forms, month names with their years.
TEST_F(OperationWindowTest, TheLendersPageStandsAlone) {
    const QString today =
        qs(dateText(calendarDate(QDate::currentDate()), TRegionalSettings::usEnglish()));
    QString page = printed();
    EXPECT_TRUE(page.contains("Operation not saved: cash") && page.contains("printed " + today))
        << page.toStdString();
    savePath = QString::fromStdString(dir.file("Season 2026.herdop"));
    QTest::mouseClick(child<QPushButton>("operationSave"), Qt::LeftButton);
    page = printed().simplified();
    for (const char* text : {
             "Operation Season 2026.herdop: cash",
             "operating line, printed",
             "Purchase price, $/lb",
             "Daily gain, lb/day",
             "Death loss, %",
             "Selling price, $/lb",
             "Sale weight, lb",
             "Default Screen 100 350 $0.90 2.5 2.0 120 2.0 2.0 $0.80 2.00 576",
             "Pasture, $/hd/mo",
             "Default Screen $9.00 $2.00 $5.00 $1.00 $4.50 $5.00 $5.00",
             "Line limit $500,000.00",
             "Interest rate on the line 9.00 %",
             "Pasture monthly",
             "May 2026",
             "Aug 2026",
             "Highest line balance in the month",
         })
        EXPECT_TRUE(page.contains(text)) << text << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains("500000")) << page.toStdString();
}

// Month names carry their year in every sentence and heading: two lots a
// year apart over their limit say July 2026 and July 2027, each once; the
// month holding the day of peak borrowing is marked and shows that peak.
TEST_F(OperationWindowTest, MonthsWithTheirYearsAndThePeakInItsMonth) {
    QTest::mouseClick(child<QPushButton>("operationAddOnScreen"), Qt::LeftButton);
    setStart(0, QDate(2026, 7, 1));
    setStart(1, QDate(2027, 7, 1));
    type("operationLimit", "1000");
    const QStringList& over = window->cashFlow().overLimitLines();
    EXPECT_EQ(over.filter("In Jul 2026 the line").size(), 1) << over.join('|').toStdString();
    EXPECT_EQ(over.filter("In Jul 2027 the line").size(), 1) << over.join('|').toStdString();
    const OperationFigures& f = window->figures();
    int peakColumns = 0;
    for (int c = 0; c < table()->model()->columnCount(); ++c) {
        const CashMonth& month = f.months[static_cast<size_t>(c)];
        const bool peak = month.year == f.peakDay.year && month.month == f.peakDay.month;
        EXPECT_EQ(heading(c).endsWith("\npeak"), peak) << heading(c).toStdString();
        if (!peak) continue;
        ++peakColumns;
        EXPECT_EQ(cell("Highest line balance in the month", c),
                  qs(moneyText(f.peakBorrowing, 0, 0, TRegionalSettings::usEnglish())));
    }
    EXPECT_EQ(peakColumns, 1);
}

// What the texts say is what the rows hold: the interest the budgets
// charge, when the money moves, how long interest runs.
TEST_F(OperationWindowTest, TheTextsSayWhatTheRowsHold) {
    EXPECT_EQ(child<QLabel>("operationTimingFixed")->text(),
              "Cattle: bought on the start day. Sales: on the sale day, net of commission, death "
              "loss as fewer head sold. Transport to market: on the sale day, a row of its own.");
    EXPECT_TRUE(summary().contains(
        "Each budget charges its case's rate for the lot's days on the cattle and every cost paid "
        "before the sale (pasture for all the days, tax, vet, salt, transport to pasture, "
        "miscellaneous, fencing, fuel and labor) as if all of it were paid on the first day; no "
        "cash is paid for it."))
        << summary().toStdString();
    EXPECT_TRUE(summary().contains("Interest accrues every day the line is drawn; by the end of "
                                   "Aug 2026, the last month shown, the line is repaid."))
        << summary().toStdString();
    EXPECT_EQ(rowOf("Sales (net of commission)") + 1, rowOf("Transport to market"));
    EXPECT_NE(rowOf("Transport to pasture"), -1);
}

// The cash flow's CSV starts with the line every CSV of the program has:
// what it shows, and the day.
TEST_F(OperationWindowTest, TheCsvNamesTheOperationAndTheDay) {
    const QString today =
        qs(dateText(calendarDate(QDate::currentDate()), TRegionalSettings::usEnglish()));
    EXPECT_TRUE(window->csv().startsWith("\"Operation not saved, " + today + "\"\r\nItem,2026-05,"))
        << window->csv().toStdString();
    savePath = QString::fromStdString(dir.file("Season 2026.herdop"));
    QTest::mouseClick(child<QPushButton>("operationSave"), Qt::LeftButton);
    EXPECT_TRUE(window->csv().startsWith("\"Operation Season 2026.herdop, " + today + "\"\r\n"));
}

// The keyboard: Tab leaves the lots table, F1 says what the control in
// focus is for, every mnemonic of the window is its own.
TEST_F(OperationWindowTest, TheWindowByTheKeyboard) {
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* lotsTable = child<QTableView>("operationLots");
    lotsTable->setFocus();
    lotsTable->setCurrentIndex(lots()->index(0, LotsModel::Case));
    QTest::keyClick(lotsTable, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), lotsTable);
    EXPECT_FALSE(lotsTable->isAncestorOf(QApplication::focusWidget()));

    NumberField* rate = child<NumberField>("operationRate");
    rate->setFocus();
    QTest::keyClick(rate, Qt::Key_F1);
    auto* help = child<QLabel>("operationHelp");
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->text().startsWith("Interest rate on the line, %: The line's yearly rate"))
        << help->text().toStdString();
    QTest::keyClick(rate, Qt::Key_Escape); // the help first
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(window->isVisible());

    QStringList keys;
    const auto mnemonic = [&](const QString& text) {
        const qsizetype at = text.indexOf('&');
        if (at >= 0 && at + 1 < text.size()) keys << text.mid(at + 1, 1).toLower();
    };
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        mnemonic(button->text());
    for (const QLabel* label : window->findChildren<QLabel*>())
        mnemonic(label->text());
    for (const QGroupBox* group : window->findChildren<QGroupBox*>())
        mnemonic(group->title());
    QStringList unique = keys;
    unique.removeDuplicates();
    EXPECT_EQ(unique.size(), keys.size()) << keys.join(' ').toStdString();
    EXPECT_GE(keys.size(), 10);
}

// On the screen a test process is started with (HERDCALC_SCREEN, "1024x768"),
// three lots: the window opens within the screen, at 1920 x 1080 larger than
// the 1000 x 700 it took before; the lots table shows its three lots with no
// scrolling sideways, and the cash flow shows every row.
TEST_F(OperationWindowTest, DISABLED_OnTheScreenOfTheProcess) {
    QTest::mouseClick(child<QPushButton>("operationAddOnScreen"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("operationAddOnScreen"), Qt::LeftButton);
    setStart(1, QDate(2026, 11, 20));
    setStart(2, QDate(2027, 3, 2));
    window->show();
    QApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QString("%1x%2").arg(screen.width()).arg(screen.height()),
              qEnvironmentVariable("HERDCALC_SCREEN"));
    EXPECT_LE(window->frameGeometry().width(), screen.width());
    EXPECT_LE(window->frameGeometry().height(), screen.height());
    if (screen.width() >= 1920) {
        EXPECT_GT(window->width(), 1000);
        EXPECT_GT(window->height(), 700);
    }
    auto* lotsTable = child<QTableView>("operationLots");
    EXPECT_FALSE(lotsTable->horizontalScrollBar()->isVisible());
    EXPECT_GE(lotsTable->viewport()->height(), 3 * lotsTable->rowHeight(0));
    QTableView* cash = table();
    EXPECT_GE(cash->viewport()->height(), cash->model()->rowCount() * cash->rowHeight(0));
}

// The window at 1024 x 768 and 1920 x 1080, each in a process of its own
// started on a screen of that size.
TEST(OperationWindowScreens, FitsTheSmallAndTheLargeScreen) {
    TempDir dir;
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        const std::string config = dir.file("screen.json");
        {
            QFile file(QString::fromStdString(config));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, "
                                      "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                      "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                           .arg(width)
                           .arg(height)
                           .toUtf8());
        }
        const std::string screen = std::to_string(width) + "x" + std::to_string(height);
        const std::string output = commandOutput(
            "QT_QPA_PLATFORM='offscreen:configfile=" + config + "' HERDCALC_SCREEN=" + screen +
            " ASAN_OPTIONS=detect_leaks=0 /proc/" + std::to_string(::getpid()) +
            "/exe --gtest_also_run_disabled_tests "
            "--gtest_filter=OperationWindowTest.DISABLED_OnTheScreenOfTheProcess 2>&1; echo "
            "exit $?");
        EXPECT_TRUE(output.find("[  PASSED  ] 1 test") != std::string::npos &&
                    output.find("exit 0") != std::string::npos)
            << screen << "\n"
            << output;
    }
}

// Under de_DE the months, dates and figures take its forms, the same form
// in the headings and the lots table.
TEST_F(OperationWindowTest, GermanFormsThroughout) {
    form->setRegionalSettings(regionalSettingsOf("de_DE.UTF-8"));
    form->openOperation();
    setStart(0, QDate(2026, 3, 2));
    EXPECT_EQ(heading(0), "Mär 2026");
    EXPECT_EQ(window->lots().text(0, LotsModel::Start), "2 Mär 2026");
    EXPECT_EQ(window->lots().text(0, LotsModel::Sale), "30 Jun 2026");
    const QString page = printed().simplified();
    EXPECT_TRUE(page.contains("Line limit 500.000,00 €")) << page.toStdString();
    EXPECT_TRUE(page.contains("Purchase price, €/lb")) << page.toStdString();
    EXPECT_TRUE(page.contains("Default Screen 100 350 0,90 € 2,5")) << page.toStdString();
    EXPECT_TRUE(page.contains("Mär 2026")) << page.toStdString();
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
