#include "analysiswindow.h"
#include "charttab.h"
#include "formfixture.h"
#include "regional.h"
#include "targetstab.h"
#include "tempdir.h"
#include "whatiftab.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineSeries>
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
    std::string readFile(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    AnalysisWindow* window = nullptr;
    QStringList saveReports;
    QStringList suggestedPaths;
    QString savePath;
};

TEST_F(AnalysisTest, OneWindowRaisedAgainAndClosedWithTheMainWindow) {
    EXPECT_EQ(window->objectName(), "AnalysisWindow");
    EXPECT_EQ(window->windowTitle(), "HerdCalc Analysis");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    ASSERT_NE(child<QTabWidget>("analysisTabs"), nullptr);
    EXPECT_EQ(child<QTabWidget>("analysisTabs")->count(), 4);
    window->hide();
    QTest::mouseClick(button("analysisButton"), Qt::LeftButton);
    EXPECT_EQ(form->analysisWindow(), window);
    EXPECT_TRUE(window->isVisible());
    form->close();
    EXPECT_FALSE(window->isVisible());
}

// The defaults: selling price by daily gain, net return per head, 9 x 9
// around the case; headers as the edit boxes show them, the centre cell as
// the result label shows it.
TEST_F(AnalysisTest, WhatIfTableOfTheDefaultScreen) {
    EXPECT_EQ(child<QLineEdit>("whatIfRowStep")->text(), "0.05");
    EXPECT_EQ(child<QLineEdit>("whatIfColumnStep")->text(), "0.1");
    ASSERT_EQ(grid().rowCount(), 9);
    ASSERT_EQ(grid().columnCount(), 9);
    EXPECT_EQ(grid().headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "0.6");
    EXPECT_EQ(grid().headerData(8, Qt::Vertical, Qt::DisplayRole).toString(), "1");
    EXPECT_EQ(grid().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "1.6");
    EXPECT_EQ(cell(4, 4), label("netRetLabel")->text());
    EXPECT_TRUE(grid().data(grid().index(4, 4), WhatIfModel::CentreRole).toBool());
    // Losses red, profits green.
    const QColor loss = grid().data(grid().index(0, 0), Qt::BackgroundRole).value<QColor>();
    const QColor profit = grid().data(grid().index(8, 8), Qt::BackgroundRole).value<QColor>();
    EXPECT_GT(loss.red(), loss.green());
    EXPECT_GT(profit.green(), profit.red());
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
    EXPECT_EQ(grid().headerData(4, Qt::Vertical, Qt::DisplayRole).toString(), "0.91");
    EXPECT_EQ(cell(4, 4), label("netRetLabel")->text());
}

TEST_F(AnalysisTest, FollowsAnOpenedCase) {
    TCaseRecord record{"Heavy", defaultScreen()};
    record.positions.sellPrice = 60;
    record.positions.adg = 30;
    form->loadCase(record);
    settle();
    EXPECT_EQ(grid().headerData(4, Qt::Vertical, Qt::DisplayRole).toString(), "0.6");
    EXPECT_EQ(grid().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "3");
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
    EXPECT_EQ(grid().headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "0,6");
    EXPECT_EQ(cell(4, 4), label("netRetLabel")->text());
    EXPECT_TRUE(cell(4, 4).endsWith(" €"));
    EXPECT_EQ(child<QLineEdit>("whatIfRowStep")->text(), "0,05");
    EXPECT_EQ(child<QLabel>("sellingPricePerCwt")->text(), "80,00 €");
}

// CSV: plain numbers whatever the regional settings; the clipboard gets the
// texts as shown.
TEST_F(AnalysisTest, CsvAndCopy) {
    const QString us = grid().toCsv();
    const QStringList lines = us.split("\r\n");
    EXPECT_EQ(lines[0], "\"Net return (loss) per head: Expected selling price, $/lb. (rows) by "
                        "Expected average daily gain, lb per day (columns)\","
                        "1.6,1.7,1.8,1.9,2,2.1,2.2,2.3,2.4");
    EXPECT_TRUE(lines[5].startsWith("0.8,")) << lines[5].toStdString();
    EXPECT_EQ(lines[5].split(',')[5], "57.10");
    EXPECT_EQ(lines[1].split(',')[1].left(1), "-"); // a loss at 0.60 and 1.6 lb
    EXPECT_EQ(lines.size(), 11);                    // header, 9 rows, the empty end
    form->setRegionalSettings(regionalSettingsOf("de_DE.UTF-8"));
    press(K::vet, Qt::Key_Right);
    press(K::vet, Qt::Key_Left);
    settle();
    EXPECT_EQ(grid().toCsv(), us);

    auto* table = child<QTableView>("whatIfTable");
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QApplication::clipboard()->text().split('\n');
    EXPECT_EQ(copied[0].split('\t')[1], "1,6");
    EXPECT_EQ(copied[5].split('\t')[5], "57,10 €");
}

TEST_F(AnalysisTest, SavesCsvAndImageAndReportsAFailure) {
    TempDir dir;
    savePath = QString::fromStdString(dir.file("grid.csv"));
    window->saveWhatIfCsv();
    EXPECT_EQ(readFile(savePath), grid().toCsv().toStdString());
    EXPECT_TRUE(suggestedPaths.value(0).endsWith("/Default Screen.csv"))
        << suggestedPaths.value(0).toStdString();

    savePath = QString::fromStdString(dir.file("chart.png"));
    window->saveChartImage();
    EXPECT_EQ(readFile(savePath).substr(0, 4), "\x89PNG");

    savePath = QString::fromStdString(dir.file("missing/folder.csv"));
    window->saveWhatIfCsv();
    ASSERT_EQ(saveReports.size(), 1);
    EXPECT_TRUE(saveReports[0].startsWith(savePath + " was not saved: "))
        << saveReports[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    EXPECT_TRUE(saveReports.size() == 1);
}

// A step or target that cannot be read says so beside its field and
// changes nothing.
TEST_F(AnalysisTest, BadStepAndTargetChangeNothing) {
    const QString before = grid().toCsv();
    auto* step = child<QLineEdit>("whatIfRowStep");
    step->selectAll();
    QTest::keyClicks(step, "x");
    EXPECT_FALSE(child<QLabel>("whatIfRowStepError")->text().isEmpty());
    EXPECT_EQ(grid().toCsv(), before);
    step->selectAll();
    QTest::keyClicks(step, "0.1");
    EXPECT_TRUE(child<QLabel>("whatIfRowStepError")->text().isEmpty());
    EXPECT_EQ(grid().headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "0.4");

    auto* table = child<QTableWidget>("targetsTable");
    const QString needed = table->item(2, 2)->text();
    auto* target = child<QLineEdit>("targetEdit");
    target->selectAll();
    QTest::keyClicks(target, "lots");
    EXPECT_FALSE(child<QLabel>("targetError")->text().isEmpty());
    EXPECT_EQ(table->item(2, 2)->text(), needed);
}

// The targets table against the model's search; the chart's breakeven.
TEST_F(AnalysisTest, TargetsAndChartOfALoss) {
    typeOver(K::sellPrice, "0.6");
    settle();
    auto* target = child<QLineEdit>("targetEdit");
    target->selectAll();
    QTest::keyClicks(target, "-10");
    TInputSet loss = defaultScreen();
    loss.sellPrice = 60;
    auto* table = child<QTableWidget>("targetsTable");
    for (int row = 0; row < table->rowCount(); ++row) {
        const int key = targetInputs()[row];
        const auto needed = neededPosition(loss, key, -10);
        EXPECT_EQ(table->item(row, 2)->text(),
                  needed ? QString::fromStdString(editText(inputSpec(key), *needed, "."))
                         : QString("not reachable"))
            << row;
    }
    EXPECT_EQ(window->chart().breakeven(), neededPosition(loss, int(K::sellPrice), 0));
    EXPECT_EQ(window->chart().netReturnSeries().count(), 151);
    EXPECT_EQ(child<QLabel>("valueOfGain")->text().left(1), "$");
}

} // namespace herdcalc
