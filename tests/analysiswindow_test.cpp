#include "analysiswindow.h"
#include "caselistingstore.h"
#include "charttab.h"
#include "commandoutput.h"
#include "comparetab.h"
#include "filespage.h"
#include "formfixture.h"
#include "regional.h"
#include "targetstab.h"
#include "tempdir.h"
#include "whatiftab.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <fstream>

namespace herdcalc {

using K = InputKey;

class AnalysisTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        leaveSplash();
        QTest::mouseClick(button("analysisButton"), Qt::LeftButton);
        window = form->analysisWindow();
        ASSERT_NE(window, nullptr);
        window->setErrorReporter(
            [this](const QString&, const QString& text) { saveReports << text; });
        window->setSaveFileChooser(
            [this](QWidget*, const QString&, const QString& suggested, const QString&) {
                suggestedPaths << suggested;
                return savePath;
            });
    }
    // The refresh runs once the handler chain has settled.
    void settle() { QApplication::processEvents(); }
    const WhatIfModel& grid() { return window->whatIf().model(); }
    QString cell(int row, int column) {
        return grid().data(grid().index(row, column), Qt::DisplayRole).toString();
    }
    template <class T> T* child(const char* name) { return window->findChild<T*>(name); }
    void bringToFront(QWidget* tab) {
        child<QTabWidget>("analysisTabs")->setCurrentWidget(tab);
        settle();
    }
    QString targetCell(int row, int column) {
        return child<QTableWidget>("targetsTable")->item(row, column)->text();
    }
    void typeInto(const char* box, const QString& text) {
        auto* edit = child<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    std::string readFile(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    AnalysisWindow* window = nullptr;
    QStringList saveReports;
    QStringList suggestedPaths;
};

TEST_F(AnalysisTest, OneWindowRaisedAgainAndClosedWithTheMainWindow) {
    EXPECT_EQ(window->objectName(), "AnalysisWindow");
    EXPECT_EQ(window->windowTitle(), "HerdCalc Analysis");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    ASSERT_NE(child<QTabWidget>("analysisTabs"), nullptr);
    QStringList titles;
    for (int i = 0; i < child<QTabWidget>("analysisTabs")->count(); ++i)
        titles << child<QTabWidget>("analysisTabs")->tabText(i);
    EXPECT_EQ(titles.join(' ').toStdString(),
              "&What if &Targets C&hart Co&mpare &Risk S&eason Mar&ket &Feedyard");
    window->hide();
    QTest::mouseClick(button("analysisButton"), Qt::LeftButton);
    EXPECT_EQ(form->analysisWindow(), window);
    EXPECT_TRUE(window->isVisible());
    form->close();
    EXPECT_FALSE(window->isVisible());
}

// The defaults: selling price by daily gain, net return per head, 9 x 9
// around the case; headers the values with their units, the centre cell as
// the result label shows it.
TEST_F(AnalysisTest, WhatIfTableOfTheDefaultScreen) {
    EXPECT_EQ(child<QLineEdit>("whatIfRowStep")->text(), "0.05");
    EXPECT_EQ(child<QLineEdit>("whatIfColumnStep")->text(), "0.1");
    ASSERT_EQ(grid().rowCount(), 9);
    ASSERT_EQ(grid().columnCount(), 9);
    EXPECT_EQ(grid().headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "$0.60/lb");
    EXPECT_EQ(grid().headerData(8, Qt::Vertical, Qt::DisplayRole).toString(), "$1.00/lb");
    EXPECT_EQ(grid().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "1.6 lb/day");
    EXPECT_EQ(grid().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "2.0 lb/day");
    EXPECT_EQ(cell(4, 4), label("netRetLabel")->text());
    EXPECT_TRUE(grid().data(grid().index(4, 4), WhatIfModel::CentreRole).toBool());
    // Losses red, profits green.
    const QColor loss = grid().data(grid().index(0, 0), Qt::BackgroundRole).value<QColor>();
    const QColor profit = grid().data(grid().index(8, 8), Qt::BackgroundRole).value<QColor>();
    EXPECT_GT(loss.red(), loss.green());
    EXPECT_GT(profit.green(), profit.red());
}

// No cell is cut: every column is as wide as the widest figure the measure
// can reach, "($1,619,901.00)" for the net return of the herd.
TEST_F(AnalysisTest, WhatIfColumnsHoldTheWidestFigure) {
    auto* table = child<QTableView>("whatIfTable");
    child<QComboBox>("whatIfMeasure")->setCurrentIndex(9); // net return of the herd
    typeOver(K::NoHead, "1000");
    settle();
    const QFontMetrics metrics(table->font());
    for (int c = 0; c < grid().columnCount(); ++c) {
        EXPECT_GE(table->columnWidth(c), metrics.horizontalAdvance("($2,885,136.94)")) << c;
        for (int r = 0; r < grid().rowCount(); ++r)
            EXPECT_GE(table->columnWidth(c), metrics.horizontalAdvance(cell(r, c)))
                << r << "," << c;
    }
}

// Once per user action, after the chain: a typed text recalculates three
// times and refreshes once.
TEST_F(AnalysisTest, FollowsATypedEntryOnce) {
    QSignalSpy settled(form.get(), &TForm1::caseSettled);
    QSignalSpy recalculations(form.get(), &TForm1::recalculated);
    typeOver(K::sellPrice, "0.905");
    settle();
    EXPECT_EQ(recalculations.count(), 3);
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(grid().headerData(4, Qt::Vertical, Qt::DisplayRole).toString(), "$0.91/lb");
    EXPECT_EQ(cell(4, 4), label("netRetLabel")->text());
}

TEST_F(AnalysisTest, FollowsAnOpenedCase) {
    TCaseRecord record{"Heavy", defaultScreen()};
    record.positions.sellPrice = 60;
    record.positions.adg = 30;
    form->loadCase(record);
    settle();
    EXPECT_EQ(grid().headerData(4, Qt::Vertical, Qt::DisplayRole).toString(), "$0.60/lb");
    EXPECT_EQ(grid().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "3.0 lb/day");
    EXPECT_EQ(cell(4, 4), label("netRetLabel")->text());
}

// A double-click puts the two positions through the spinners: two handler
// runs for each moved spinner, the case name untouched.
TEST_F(AnalysisTest, DoubleClickAppliesThroughTheSpinners) {
    QSignalSpy recalculations(form.get(), &TForm1::recalculated);
    auto* table = child<QTableView>("whatIfTable");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect cellRect = table->visualRect(grid().index(0, 8));
    ASSERT_TRUE(cellRect.isValid());
    // A double-click follows a press on the same cell.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellRect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_EQ(spinner(K::sellPrice)->value(), 60);
    EXPECT_EQ(spinner(K::adg)->value(), 24);
    EXPECT_EQ(edit(K::sellPrice)->text(), "0.6");
    EXPECT_EQ(recalculations.count(), 4);
    EXPECT_EQ(label("caselabel")->text(), "Default Screen");
}

TEST_F(AnalysisTest, GermanSettings) {
    form->setRegionalSettings(regionalSettingsOf("de_DE.UTF-8"));
    press(K::vet, Qt::Key_Right);
    settle();
    EXPECT_EQ(grid().headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "0,60 €/lb");
    EXPECT_EQ(cell(4, 4), label("netRetLabel")->text());
    EXPECT_TRUE(cell(4, 4).endsWith(" €"));
    EXPECT_EQ(child<QLineEdit>("whatIfRowStep")->text(), "0,05");
    bringToFront(&window->targets());
    EXPECT_EQ(child<QLabel>("sellingPricePerCwt")->text(), "80,00 €");
}

// CSV: the case and the date first, then plain numbers whatever the
// regional settings, the corner naming every unit; the clipboard gets the
// texts as shown.
TEST_F(AnalysisTest, CsvAndCopy) {
    const QString us = grid().toCsv("Default Screen, 5 Mar 2024");
    const QStringList lines = us.split("\r\n");
    EXPECT_EQ(lines[0], "\"Default Screen, 5 Mar 2024\"");
    EXPECT_EQ(lines[1], "\"Net return (loss) per head ($ per head): Expected selling price, $/lb. "
                        "($ per lb) (rows) by Expected average daily gain, lb per day (lb per "
                        "head per day) (columns)\",1.6,1.7,1.8,1.9,2,2.1,2.2,2.3,2.4");
    EXPECT_TRUE(lines[6].startsWith("0.8,")) << lines[6].toStdString();
    EXPECT_EQ(lines[6].split(',')[5], "57.10");
    EXPECT_EQ(lines[2].split(',')[1].left(1), "-"); // a loss at 0.60 and 1.6 lb
    EXPECT_EQ(lines.size(), 12);                    // case, header, 9 rows, the empty end
    form->setRegionalSettings(regionalSettingsOf("de_DE.UTF-8"));
    press(K::vet, Qt::Key_Right);
    press(K::vet, Qt::Key_Left);
    settle();
    EXPECT_EQ(grid().toCsv("Default Screen, 5 Mar 2024"), us);

    auto* table = child<QTableView>("whatIfTable");
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QApplication::clipboard()->text().split('\n');
    EXPECT_EQ(copied[0].split('\t')[1], "1,6 lb/day");
    EXPECT_EQ(copied[5].split('\t')[5], "57,10 €");
}

TEST_F(AnalysisTest, SavesCsvAndImageAndReportsAFailure) {
    TempDir dir;
    savePath = QString::fromStdString(dir.file("grid.csv"));
    window->saveWhatIfCsv();
    const std::string saved = readFile(savePath);
    EXPECT_EQ(saved.substr(0, 16), "\"Default Screen,");
    EXPECT_NE(saved.find(grid().toCsv("x").toStdString().substr(4)), std::string::npos);
    // Named after the case, the tab and the date: the next export of another
    // tab or day does not overwrite it.
    EXPECT_TRUE(suggestedPaths.value(0).endsWith(
        "/Default Screen - What if - " + QDate::currentDate().toString(Qt::ISODate) + ".csv"))
        << suggestedPaths.value(0).toStdString();

    bringToFront(&window->chart());
    savePath = QString::fromStdString(dir.file("chart.png"));
    window->saveChartImage();
    EXPECT_EQ(readFile(savePath).substr(0, 4), "\x89PNG");

    savePath = QString::fromStdString(dir.file("missing/folder.csv"));
    window->saveWhatIfCsv();
    ASSERT_EQ(saveReports.size(), 1);
    EXPECT_TRUE(saveReports[0].startsWith(savePath + " was not saved: "))
        << saveReports[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// A step or target that cannot be read says so beside its field, marks the
// box as the main window marks a box not in force, and changes nothing.
TEST_F(AnalysisTest, BadStepAndTargetChangeNothing) {
    const QString before = grid().toCsv("x");
    typeInto("whatIfRowStep", "x");
    EXPECT_FALSE(child<QLabel>("whatIfRowStepError")->text().isEmpty());
    EXPECT_EQ(grid().toCsv("x"), before);
    typeInto("whatIfRowStep", "0.1");
    EXPECT_TRUE(child<QLabel>("whatIfRowStepError")->text().isEmpty());
    EXPECT_EQ(grid().headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "$0.40/lb");

    bringToFront(&window->targets());
    const QString from = targetCell(2, 2);
    typeInto("targetEdit", "$50");
    EXPECT_EQ(child<QLabel>("targetError")->text(),
              "Target net return per head: \"$50\" is not a number.");
    EXPECT_TRUE(child<QLineEdit>("targetEdit")->toolTip().startsWith("Not in force"));
    EXPECT_NE(child<QLineEdit>("targetEdit")->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(targetCell(2, 2), from);
    EXPECT_EQ(child<QLabel>("targetCaption")->text(), "Net return per head of at least $0.00");
    typeInto("targetEdit", "200");
    EXPECT_TRUE(child<QLineEdit>("targetEdit")->toolTip().isEmpty());
    EXPECT_EQ(child<QLabel>("targetCaption")->text(), "Net return per head of at least $200.00");

    form->setRegionalSettings(regionalSettingsOf("de_DE.UTF-8"));
    press(K::vet, Qt::Key_Right);
    settle();
    typeInto("targetEdit", "lots");
    EXPECT_EQ(child<QLabel>("targetError")->text(),
              "Target net return per head: \"lots\" is not a number.");
}

// The Default Screen at target 0 (each figure checked by a scan of every
// position): the room before the target is lost, not "none".
TEST_F(AnalysisTest, TargetsOfTheDefaultScreen) {
    bringToFront(&window->targets());
    const QStringList expected[] = {
        {"$0.90/lb", "no limit", "$1.05/lb", "+$0.15/lb"},
        {"350 lb", "no limit", "665 lb", "+315 lb"},
        {"$0.80/lb", "$0.70/lb", "no limit", "−$0.10/lb"},
        {"2.0 lb/day", "1.4 lb/day", "no limit", "−0.6 lb/day"},
        {"120 days", "69 days", "no limit", "−51 days"},
        {"2.0 %", "no limit", "14.3 %", "+12.3 pts"},
        {"$9.00/hd/mo", "no limit", "$22.82/hd/mo", "+$13.82/hd/mo"},
        {"10.00 %/yr", "no limit", "no limit", "no limit"},
    };
    auto* table = child<QTableWidget>("targetsTable");
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Meets the target from");
    for (int row = 0; row < 8; ++row)
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(targetCell(row, column), expected[row][column - 1]) << row << "," << column;
    EXPECT_EQ(child<QLabel>("breakevenSellingPricePerCwt")->text(), "$69.68");
    EXPECT_EQ(child<QLabel>("breakevenSellingPricePerCwtMainWindow")->text(),
              "main window: $70.09");
    EXPECT_EQ(child<QLabel>("breakevenPurchasePricePerCwt")->text(), "$105.79");
    EXPECT_EQ(child<QLabel>("breakevenPurchasePricePerCwtMainWindow")->text(),
              "main window: $106.31");
    EXPECT_FALSE(child<QLabel>("breakevenPurchasePricePerCwt")->toolTip().isEmpty());
    // Per pound of pay-weight gain (226.45 lb): value $0.65, cost $0.39, margin $0.25.
    EXPECT_EQ(child<QLabel>("valueOfGain")->text(), "$0.65");
    EXPECT_EQ(child<QLabel>("costOfGain")->text(), "$0.39");
    EXPECT_EQ(child<QLabel>("gainMargin")->text(), "$0.25");
    // The Season tab's best day: one period of the case's 120 days at its
    // gain, so the case's own day and net return.
    EXPECT_EQ(child<QLabel>("bestDayToSell")->text(), "120 days, $57.10 per head");

    // A loss the margin once showed as a profit per pound.
    typeOver(K::PurchWt, "606");
    typeOver(K::SaleShrink, "10");
    settle();
    ASSERT_TRUE(label("netRetLabel")->text().startsWith("("));
    EXPECT_TRUE(child<QLabel>("gainMargin")->text().startsWith("("));
}

// The chart's breakeven sits where the line crosses zero, named one decimal
// finer than the box; the x axis covers exactly the span, the y axis speaks
// money; the title names the case, the input and the date.
TEST_F(AnalysisTest, ChartBreakevensAndAxes) {
    bringToFront(&window->chart());
    ChartTab& chart = window->chart();
    EXPECT_EQ(chart.breakevenLabels(), QStringList{"breakeven $0.697/lb"});
    const QChart* drawn = child<QChartView>("analysisChart")->chart();
    const auto* x = static_cast<QCategoryAxis*>(drawn->axes(Qt::Horizontal).front());
    EXPECT_EQ(x->min(), 0);
    EXPECT_EQ(x->max(), 1.5);
    for (const QString& label : chart.yAxisLabels())
        EXPECT_TRUE(label.startsWith("$") || label.startsWith("($")) << label.toStdString();
    EXPECT_TRUE(chart.yAxisLabels().contains("($200)"))
        << chart.yAxisLabels().join(" ").toStdString();
    EXPECT_TRUE(chart.title().startsWith("Default Screen, ")) << chart.title().toStdString();
    EXPECT_TRUE(chart.title().endsWith("against Expected selling price, $/lb."));
    for (QAbstractSeries* series : drawn->series()) {
        if (auto* points = qobject_cast<QScatterSeries*>(series)) {
            EXPECT_FALSE(points->pointLabelsClipping());
        }
    }

    // A span of 1 to 2.5 lb a day draws exactly that.
    child<QComboBox>("chartInput")->setCurrentIndex(int(K::adg));
    typeInto("chartFrom", "1");
    typeInto("chartTo", "2.5");
    EXPECT_EQ(x->min(), 1);
    EXPECT_EQ(x->max(), 2.5);
    EXPECT_EQ(chart.breakevenLabels(), QStringList{"breakeven 1.37 lb/day"});

    // Days on pasture that lose again: two breakevens.
    typeOver(K::pastChg, "15");
    typeOver(K::intRate, "15");
    typeOver(K::adg, "1");
    typeOver(K::sellPrice, "0.7");
    typeOver(K::purchPrice, "0.6");
    settle();
    child<QComboBox>("chartInput")->setCurrentIndex(int(K::NoDays));
    EXPECT_EQ(chart.breakevens().size(), 2u);
}

// Only the tab in front follows a keystroke; the others catch up when they
// are shown. A change that moves no figure of the table signals nothing.
TEST_F(AnalysisTest, OnlyTheTabInFrontFollowsAndOnlyChangesAreSignalled) {
    bringToFront(&window->whatIf());
    QSignalSpy cells(&grid(), &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&grid(), &QAbstractItemModel::headerDataChanged);
    press(K::NoHead, Qt::Key_Right); // the net return per head does not move
    settle();
    EXPECT_EQ(cells.count(), 0);
    EXPECT_EQ(headers.count(), 0);
    press(K::vet, Qt::Key_Right); // every cell moves, the headers do not
    settle();
    EXPECT_EQ(cells.count(), 1);
    EXPECT_EQ(headers.count(), 0);

    // The chart has not been in front: it has drawn nothing yet.
    EXPECT_EQ(window->chart().netReturnSeries().count(), 0);
    typeOver(K::sellPrice, "0.6");
    settle();
    EXPECT_EQ(window->chart().netReturnSeries().count(), 0);
    bringToFront(&window->chart());
    const QLineSeries& line = window->chart().netReturnSeries();
    ASSERT_EQ(line.count(), 151);
    TInputSet loss = defaultScreen();
    loss.sellPrice = 60;
    loss.vet = 210;
    loss.NoHead = 110;
    EXPECT_EQ(line.at(150).y(), CaseBudget(loss).at(int(K::sellPrice), 150).netRet);
}

// A key that moves the row values paints the table once (a header change
// used to lay out and paint the whole table a second time), and row values
// that need a wider header get one.
TEST_F(AnalysisTest, WhatIfPaintsOnceAKeyAndWidensItsRowHeaders) {
    bringToFront(&window->whatIf());
    auto* table = child<QTableView>("whatIfTable");
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } count;
    table->viewport()->installEventFilter(&count);
    QSignalSpy headers(&grid(), &QAbstractItemModel::headerDataChanged);
    press(K::sellPrice, Qt::Key_Right);
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents();
    ASSERT_GE(headers.count(), 1);
    EXPECT_EQ(count.paints, 1);

    // Hired labor for the rows: longer values than the selling price's.
    auto* rows = child<QComboBox>("whatIfRowInput");
    rows->setCurrentIndex(rows->findData(int(K::labor)));
    typeOver(K::labor, "9000");
    settle();
    QApplication::processEvents();
    const QString longest =
        grid().headerData(grid().rowCount() - 1, Qt::Vertical, Qt::DisplayRole).toString();
    ASSERT_GT(longest.size(), 8) << longest.toStdString();
    EXPECT_GE(table->verticalHeader()->width(), table->verticalHeader()->sizeHint().width());
    EXPECT_GT(table->verticalHeader()->width(),
              table->verticalHeader()->fontMetrics().horizontalAdvance(longest));
}

// With no slide every figure of the window is what it was; with a slide the
// case itself keeps its figures and a heavier case sells for less.
TEST_F(AnalysisTest, PriceSlideMovesEverythingButTheCase) {
    const QString noSlide = grid().toCsv("x");
    typeInto("slideEdit", "0");
    settle();
    EXPECT_EQ(grid().toCsv("x"), noSlide);
    for (size_t r = 0; r < 9; ++r)
        for (size_t c = 0; c < 9; ++c) {
            TInputSet inputs = defaultScreen();
            inputs.sellPrice = grid().grid().rowPositions[r];
            inputs.adg = grid().grid().columnPositions[c];
            EXPECT_EQ(grid().grid().value(r, c), computeBudget(inputs).netRet);
        }

    typeInto("slideEdit", "10");
    settle();
    EXPECT_EQ(cell(4, 4), label("netRetLabel")->text());
    EXPECT_EQ(grid().grid().value(0, 8), CaseBudget(defaultScreen(), {10})
                                             .of([] {
                                                 TInputSet inputs = defaultScreen();
                                                 inputs.sellPrice = 60;
                                                 inputs.adg = 24;
                                                 return budgetValues(inputs);
                                             }())
                                             .netRet);
    EXPECT_LT(grid().grid().value(4, 8), CaseBudget(defaultScreen()).at(int(K::adg), 24).netRet);

    // A slide that cannot be read is marked; the last one entered stays.
    QTest::keyClick(child<QLineEdit>("slideEdit"), Qt::Key_Return);
    typeInto("slideEdit", "x5");
    EXPECT_FALSE(child<QLabel>("slideError")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("slideEdit")->toolTip().startsWith("Not in force"));
    EXPECT_EQ(window->shownCase().slide.perCwtPer100Lb, 10);

    // Kept between runs with the tab in front and the size, not in herdcalc.dat.
    bringToFront(&window->chart());
    window->resize(900, 600);
    form->close();
    CaseListingStore none("none.dat");
    AnalysisWindow again(none);
    EXPECT_EQ(again.findChild<QLineEdit*>("slideEdit")->text(), "10");
    EXPECT_EQ(again.shownCase().slide.perCwtPer100Lb, 10);
    EXPECT_EQ(again.findChild<QTabWidget*>("analysisTabs")->currentIndex(), 2);
    EXPECT_EQ(again.size(), QSize(900, 600));
}

// Exports carry their context; the case CSV refuses an input not in force
// as the PDF does, both saying "then export".
TEST_F(AnalysisTest, CaseCsvCarriesItsContextAndRefusesAsThePdfDoes) {
    TempDir dir;
    savePath = QString::fromStdString(dir.file("case.csv"));
    window->saveCaseCsv();
    const QStringList lines = QString::fromStdString(readFile(savePath)).split("\r\n");
    EXPECT_TRUE(lines[0].startsWith("\"Default Screen, ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Item,Value,Unit");

    typeOver(K::NoHead, "5000");
    for (const std::function<void()>& save :
         {std::function<void()>([this] { window->saveCaseCsv(); }),
          std::function<void()>([this] { window->saveReportPdf(); })}) {
        saveReports.clear();
        suggestedPaths.clear();
        save();
        ASSERT_EQ(saveReports.size(), 1);
        EXPECT_TRUE(saveReports[0].endsWith("Correct it, then export."))
            << saveReports[0].toStdString();
        EXPECT_TRUE(suggestedPaths.isEmpty());
    }
}

// Ctrl+P prints the tab in front on one page with the case and the date.
TEST_F(AnalysisTest, CtrlPPrintsTheTabInFront) {
    TempDir dir;
    const QString pdf = QString::fromStdString(dir.file("tab.pdf"));
    window->setPrintDialog([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    bringToFront(&window->targets());
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(std::filesystem::exists(pdf.toStdString()));
    const std::string text = commandOutput("pdftotext '" + pdf.toStdString() + "' -");
    EXPECT_NE(text.find("HerdCalc - Targets: Default Screen"), std::string::npos) << text;
    // Escape closes the window, as a companion window's Escape does.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

} // namespace herdcalc

namespace herdcalc {

// The pages name the case as the document knows it: changed since it was
// opened or saved, and the name of a save under another name, while the
// main window's case label stays as a save leaves it.
TEST_F(FormTest, ThePagesNameTheCaseAsOpenedSavedOrChanged) {
    TempDir dir;
    openWindow(dir.file("herdcalc.dat"));
    AnalysisWindow* window = openAnalysisWindow();
    const auto title = [window] { return window->shownCase().title; };
    EXPECT_EQ(title(), "Default Screen");

    typeOver(K::sellPrice, "0.905");
    QApplication::processEvents();
    EXPECT_EQ(title(), "Default Screen, changed");

    form->filesPage().setQuestion([](const QString&, const QString&) { return true; });
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    form->control<QLineEdit>("SaveEdit")->setText("Fading grass");
    QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
    QApplication::processEvents();
    window->showCase(form->document(), form->regionalSettings());
    EXPECT_EQ(label("caselabel")->text(), "Default Screen");
    EXPECT_EQ(title(), "Default Screen (saved as Fading grass)");
    // The first line of every export says so too.
    EXPECT_TRUE(window->whatIf()
                    .model()
                    .toCsv(caseAndDate(window->shownCase()))
                    .startsWith("\"Default Screen (saved as Fading grass), "));

    typeOver(K::sellPrice, "0.95");
    QApplication::processEvents();
    EXPECT_EQ(title(), "Default Screen (saved as Fading grass), changed");

    // Undone to the saved positions: no longer changed.
    form->undo();
    QApplication::processEvents();
    window->showCase(form->document(), form->regionalSettings());
    EXPECT_EQ(title(), "Default Screen (saved as Fading grass)");

    form->openCase({"Fading grass", form->positions()});
    QApplication::processEvents();
    window->showCase(form->document(), form->regionalSettings());
    EXPECT_EQ(title(), "Fading grass");
    EXPECT_EQ(window->shownCase().results.netRet, computeBudget(form->positions()).netRet);
}

} // namespace herdcalc
