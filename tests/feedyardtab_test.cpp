#include "commandoutput.h"
#include "feedyardriskpanel.h"
#include "feedyardsettings.h"
#include "feedyardtab.h"
#include "formfixture.h"
#include "numberfield.h"
#include "risktab.h"
#include "tempdir.h"

#include <QComboBox>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace herdcalc {

namespace {

// The extension example's calf off grass: 650 lb at $0.90/lb, no
// commission, transport to market or interest.
TInputSet calfOffGrass() {
    TInputSet inputs = defaultScreen();
    inputs.NoHead = 100;
    inputs.PurchWt = 500;
    inputs.PurchShrink = 0;
    inputs.NoDays = 100;
    inputs.adg = 15; // 1.5 lb/day
    inputs.SaleShrink = 0;
    inputs.sellPrice = 90;
    inputs.intRate = 0;
    inputs.saleComm = 0;
    inputs.transToSell = 0;
    return inputs;
}

} // namespace

class FeedyardTabTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        window = openAnalysisWindow();
        form->loadCase({"Calf", calfOffGrass()});
        QApplication::processEvents();
        window->findChild<QTabWidget*>("analysisTabs")->setCurrentWidget(&tab());
        QApplication::processEvents();
        FeedyardSettings yard;
        yard.adg = 5.5;
        yard.finishWeight = 1200;
        yard.feedBy = FeedyardSettings::FeedBy::CostOfGain;
        yard.feedCostOfGain = 0;
        yard.yardage = 2.15;
        yard.deathLoss = 0;
        yard.livePrice = 75;
        yard.shrink = 0;
        tab().settingsPanel().setSettings(yard);
        type("feedyardLivePrice", "70");
    }
    FeedyardTab& tab() { return window->feedyard(); }
    NumberField* box(const char* name) { return window->findChild<NumberField*>(name); }
    void type(const char* name, const QString& text) {
        NumberField* field = box(name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The finishing column's text in the row so named.
    QString finish(const QString& item) const {
        const FeedyardModel& model = window->feedyard().model();
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.headerData(r, Qt::Vertical, Qt::DisplayRole).toString() == item)
                return model.index(r, 1).data().toString();
        return "no row " + item;
    }
    // The tab's page (the Feedyard tab's unless named) as text.
    QString printed(const TempDir& dir, QWidget* page = nullptr) {
        const std::string path = dir.file("page.pdf");
        {
            QPdfWriter writer(QString::fromStdString(path));
            writer.setResolution(kDocumentResolution);
            EXPECT_TRUE(window->paintTabDocument(page ? page : &tab(), writer));
        }
        // The font joins ff, fi and fl into one glyph; the text is compared without.
        return QString::fromStdString(commandOutput("pdftotext -layout '" + path + "' -"))
            .replace(QChar(0xFB00), "ff")
            .replace(QChar(0xFB01), "fi")
            .replace(QChar(0xFB02), "fl")
            .simplified();
    }

    AnalysisWindow* window = nullptr;
};

// The extension breakeven: $40.00 a head more than selling the calf,
// breakeven $66.67/cwt; the same figures on screen, in the CSV and on paper.
TEST_F(FeedyardTabTest, TheWorkedExampleOnScreenInTheCsvAndOnPaper) {
    EXPECT_EQ(finish("Days on feed"), "100");
    // The finishing column adds up: fed value less placement value less costs.
    EXPECT_EQ(finish("Value at the sale, before its costs, $ per head"), "$840.00");
    EXPECT_EQ(finish("Placement value (off grass, net of commission and transport), $ per head"),
              "$585.00");
    EXPECT_EQ(finish("Costs of the yard and of the fed sale, $ per head"), "$215.00");
    EXPECT_EQ(finish("Advantage of finishing, per head"), "$40.00");
    EXPECT_EQ(finish("Advantage of finishing, for the lot"), "$4,000.00");
    EXPECT_EQ(finish("Breakeven fed price, live $ per cwt"), "$66.67");
    EXPECT_EQ(finish("Value of gain in the yard, $ per lb"), "$0.4636");
    EXPECT_EQ(finish("Cost of gain in the yard, $ per lb"), "$0.3909");
    const QString sentence = "Finishing pays $40.00 more per head than selling off grass at these "
                             "prices; it pays less below a fed price of $66.67/cwt.";
    EXPECT_EQ(window->findChild<QLabel*>("feedyardSentence")->text(), sentence);
    // The computed box shows the days the ADG needs.
    EXPECT_EQ(box("feedyardDays")->text(), "100");
    EXPECT_TRUE(box("feedyardDays")->isReadOnly());

    const QString csv = tab().csv();
    EXPECT_TRUE(csv.startsWith("\"Calf, ") && !csv.contains("changed")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("\r\n\"Advantage of finishing, per head\",,40.00\r\n"))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains("\r\n\"Breakeven fed price, live $ per cwt\",,66.67\r\n"))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains("\r\n\"Live price, $/cwt\",70.00\r\n")) << csv.toStdString();

    TempDir dir;
    const QString page = printed(dir);
    EXPECT_TRUE(page.contains("Live price, $/cwt: 70.00")) << page.toStdString();
    EXPECT_TRUE(page.contains("Advantage of finishing, per head — $40.00")) << page.toStdString();
    EXPECT_TRUE(page.contains("Finishing pays $40.00 more per head")) << page.toStdString();
}

// A fed price beyond the ranges in force is refused by name; the figures
// keep the price of before and a print stops until it is mended.
TEST_F(FeedyardTabTest, AFedPriceBeyondTheRangesIsRefusedByName) {
    type("feedyardLivePrice", "900");
    EXPECT_EQ(window->findChild<QLabel*>("feedyardLivePriceError")->text(),
              "Live price: \"900\" is above its most, $300/cwt.");
    EXPECT_EQ(finish("Advantage of finishing, per head"), "$40.00");
    EXPECT_TRUE(window->notInForceReport(&tab(), "print").startsWith("Live price: \"900\""))
        << window->notInForceReport(&tab(), "print").toStdString();
    // Today's ranges take it.
    form->setRanges(Ranges::Today);
    window->showCase(form->document(), form->regionalSettings());
    QApplication::processEvents();
    type("feedyardLivePrice", "450");
    EXPECT_TRUE(window->notInForceReport(&tab(), "print").isEmpty());
    EXPECT_EQ(finish("Advantage of finishing, per head"), "$4,600.00"); // 1,200 lb at $4.50
}

// The placement weight follows the case's pay weight until one is typed;
// days on feed typed give the finish weight.
TEST_F(FeedyardTabTest, PlacementFollowsTheCaseAndDaysGiveTheFinishWeight) {
    TCaseRecord heavier{"Calf", calfOffGrass()};
    heavier.positions.NoDays = 150; // 725 lb off grass
    form->loadCase(heavier);
    QApplication::processEvents();
    EXPECT_EQ(finish("Sale weight, lb per head"), "1,200");
    EXPECT_EQ(finish("Days on feed"), "87"); // ceil(475 / 5.5)
    type("feedyardPlacementWeight", "650");
    EXPECT_EQ(finish("Days on feed"), "100");

    auto* weightBy = window->findChild<QComboBox*>("feedyardWeightBy");
    weightBy->setCurrentIndex(1);
    emit weightBy->activated(1);
    EXPECT_FALSE(box("feedyardDays")->isReadOnly());
    EXPECT_TRUE(box("feedyardFinishWeight")->isReadOnly());
    type("feedyardDays", "120");
    EXPECT_EQ(box("feedyardFinishWeight")->text(), "1310");
    EXPECT_EQ(finish("Sale weight, lb per head"), "1,310");
}

// The settings come back in the next run, under any locale.
TEST_F(FeedyardTabTest, SettingsAreKeptBetweenRuns) {
    type("feedyardYardage", "0.65");
    FeedyardSettingsPanel next;
    EXPECT_DOUBLE_EQ(next.settings().yardage, 0.65);
    EXPECT_DOUBLE_EQ(next.settings().livePrice, 70);
    EXPECT_EQ(next.settings().feedBy, FeedyardSettings::FeedBy::CostOfGain);
}

} // namespace herdcalc

namespace herdcalc {

// Both paths over the Risk tab's draws: the sell column is the Risk tab's
// own figures bit for bit, the chance that finishing pays more is said in
// words, and each figure is the same on screen, in the CSV and on paper.
TEST_F(FeedyardTabTest, TheRiskTabsPathThroughTheYard) {
    RiskTab& risk = window->risk();
    auto* path = window->findChild<QComboBox*>("riskPath");
    ASSERT_EQ(path->itemText(0), "Sell off grass");
    EXPECT_EQ(path->currentIndex(), 0); // the Risk tab as it is, until a path is chosen
    window->findChild<QTabWidget*>("analysisTabs")->setCurrentWidget(&risk);
    path->setCurrentIndex(2);
    emit path->activated(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !risk.running(); }, 60000));
    ASSERT_TRUE(risk.result() && risk.yard().result());
    const FeedyardRiskResult& result = *risk.yard().result();
    EXPECT_EQ(result.sell.mean, risk.result()->perHead.mean);
    EXPECT_EQ(result.sell.percentiles, risk.result()->perHead.percentiles);
    EXPECT_EQ(result.sell.chanceOfLoss, risk.result()->perHead.chanceOfLoss);
    EXPECT_TRUE(window->findChild<QLabel*>("riskPathBeats")
                    ->text()
                    .startsWith("Finishing pays more than selling off grass in "));
    auto* summary = window->findChild<QTableWidget*>("riskPathSummary");
    ASSERT_EQ(summary->columnCount(), 2);
    EXPECT_EQ(summary->horizontalHeaderItem(0)->text(), "Sell off grass");
    EXPECT_EQ(summary->horizontalHeaderItem(1)->text(), "Finish in the yard");
    const auto plain = [](QString money) { return money.remove('$').remove(','); };
    const QString sellMean = summary->item(1, 0)->text();
    const QString finishMean = summary->item(1, 1)->text();
    EXPECT_TRUE(risk.csv().contains("Mean net return per head ($)," + plain(sellMean) + "," +
                                    plain(finishMean)))
        << risk.csv().toStdString();
    EXPECT_TRUE(risk.csv().contains("\"Fed price (live), $/cwt\",59.50,70.00,80.50"))
        << risk.csv().toStdString();
    TempDir dir;
    const QString page = printed(dir, &risk);
    EXPECT_TRUE(page.contains("Mean net return per head " + sellMean + " " + finishMean))
        << page.toStdString();
    EXPECT_TRUE(page.contains(window->findChild<QLabel*>("riskPathBeats")->text()))
        << page.toStdString();

    // Finishing alone: its column only. Selling off grass: the Risk tab as it was.
    path->setCurrentIndex(1);
    emit path->activated(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !risk.running(); }, 60000));
    ASSERT_EQ(summary->columnCount(), 1);
    EXPECT_EQ(summary->item(1, 0)->text(), finishMean);
    path->setCurrentIndex(0);
    emit path->activated(0);
    EXPECT_FALSE(summary->isVisibleTo(window));
    EXPECT_FALSE(risk.csv().contains("Path,"));

    // A price typed on the Feedyard tab is drawn once the Risk tab is in
    // front again, not behind the user's back.
    path->setCurrentIndex(2);
    emit path->activated(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !risk.running(); }, 60000));
    auto* tabs = window->findChild<QTabWidget*>("analysisTabs");
    tabs->setCurrentWidget(&tab());
    type("feedyardLivePrice", "72");
    EXPECT_FALSE(risk.running());
    tabs->setCurrentWidget(&risk);
    EXPECT_TRUE(risk.running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !risk.running(); }, 60000));
    EXPECT_EQ(window->findChild<QTableWidget*>("riskYardInputs")->item(0, 2)->text(), "72.00");
    EXPECT_TRUE(risk.yard().result());
}

// The yard's rows on the Risk tab follow the Feedyard tab's settings and
// keep their ratios; a text they cannot take is refused by name.
TEST_F(FeedyardTabTest, TheYardsRowsFollowTheFeedyardTabAndRefuseByName) {
    window->findChild<QTabWidget*>("analysisTabs")->setCurrentWidget(&window->risk());
    auto* rows = window->findChild<QTableWidget*>("riskYardInputs");
    const auto cell = [rows](int row, int column) { return rows->item(row, column)->text(); };
    EXPECT_EQ(cell(0, 0), "Fed price (live), $/cwt");
    EXPECT_EQ(cell(0, 2), "70.00");
    EXPECT_FALSE(rows->item(0, 2)->flags() & Qt::ItemIsEditable);
    // The extension example has no feed cost: nothing to spread.
    EXPECT_EQ(cell(2, 1), "0.0000");
    EXPECT_FALSE(rows->item(2, 1)->flags() & Qt::ItemIsEditable);

    rows->item(0, 1)->setText("63");
    EXPECT_EQ(cell(0, 1), "63.00");
    type("feedyardLivePrice", "80");
    EXPECT_EQ(cell(0, 1), "72.00"); // 90 % of the price, as typed against 70
    EXPECT_EQ(cell(0, 2), "80.00");
    EXPECT_EQ(cell(0, 3), "92.00");

    auto* problem = window->findChild<QLabel*>("riskYardProblem");
    const struct {
        const char* typed;
        int column;
        const char* message;
    } refusals[] = {
        {"abc", 1,
         "Fed price (live), low: \"abc\" is not a number; use a number from 0.80 to 80.00."},
        {"81", 1,
         "Fed price (live), low: use a number from 0.80 to 80.00; the row keeps its values."},
        {"401", 3,
         "Fed price (live), high: use a number from 80.00 to 400.00; the row keeps its values."},
    };
    for (const auto& refusal : refusals) {
        rows->item(0, refusal.column)->setText(refusal.typed);
        EXPECT_EQ(problem->text(), refusal.message);
        EXPECT_EQ(cell(0, 1), "72.00");
        EXPECT_EQ(cell(0, 3), "92.00");
    }
    rows->item(1, 3)->setText("6.6"); // 120 % of 5.5
    EXPECT_EQ(problem->text(), "");
    // Kept: the next run starts from the same ratios.
    RiskTab next;
    FeedyardSettings yard = tab().settingsPanel().settings();
    next.setYardSource([yard] { return yard; });
    next.showCase(window->shownCase());
    const auto nextCell = [&next](int row, int column) {
        return next.findChild<QTableWidget*>("riskYardInputs")->item(row, column)->text();
    };
    EXPECT_EQ(nextCell(0, 1), "72.00");
    EXPECT_EQ(nextCell(1, 3), "6.60");
}

} // namespace herdcalc
