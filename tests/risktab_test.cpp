#include "analysiswindow.h"
#include "commandoutput.h"
#include "formfixture.h"
#include "regional.h"
#include "riskcharts.h"
#include "risktab.h"
#include "tempdir.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <fstream>

namespace herdcalc {

using K = InputKey;

class RiskTabTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        window = openAnalysisWindow();
        child<QSpinBox>("riskDraws")->setValue(1000); // quick runs under the sanitizers
        child<QTabWidget>("analysisTabs")->setCurrentWidget(&risk());
        waitForRun();
    }
    RiskTab& risk() { return window->risk(); }
    template <class T> T* child(const char* name) { return window->findChild<T*>(name); }
    void waitForRun() {
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !risk().running(); }, 60000));
        QApplication::processEvents();
    }
    // The splash is gone; the case's texts follow the settings again.
    void leaveSplashAgain() {
        form->loadCase({"Default Screen", defaultScreen()});
        waitForRun();
    }
    QStringList row(const char* table, int r) {
        QStringList texts;
        auto* t = child<QTableWidget>(table);
        for (int c = 0; c < t->columnCount(); ++c)
            texts << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return texts;
    }
    RiskSettings settingsShown() {
        RiskSettings settings;
        settings.base = form->positions();
        settings.inputs = risk().uncertainInputs();
        settings.draws = child<QSpinBox>("riskDraws")->value();
        settings.seed = static_cast<uint64_t>(child<QSpinBox>("riskSeed")->value());
        settings.slide = window->shownCase().slide;
        return settings;
    }

    AnalysisWindow* window = nullptr;
};

// The default spread on the Default Screen; Most likely follows the case on
// screen and Low and High keep their ratio to it (±15 % stays ±15 %).
TEST_F(RiskTabTest, DefaultSpreadFollowsTheCase) {
    EXPECT_EQ(row("riskInputs", 0), (QStringList{"Selling price, $/lb", "0.68", "0.80", "0.92"}));
    EXPECT_EQ(row("riskInputs", 1), (QStringList{"Daily gain, lb/day", "1.5", "2.0", "2.5"}));
    EXPECT_EQ(row("riskInputs", 2), (QStringList{"Death loss, %", "1.0", "2.0", "6.0"}));
    EXPECT_EQ(row("riskInputs", 3),
              (QStringList{"Purchase price, $/lb", "0.855", "0.90", "0.945"}));
    EXPECT_EQ(child<QSpinBox>("riskSeed")->value(), 1);
    typeOver(K::sellPrice, "0.9");
    waitForRun();
    EXPECT_EQ(row("riskInputs", 0), (QStringList{"Selling price, $/lb", "0.765", "0.90", "1.035"}));
}

// A spread that reaches past the range is cut at its end, said, and used;
// back on the Default Screen the spread and the README's figures return.
TEST_F(RiskTabTest, ASpreadPastTheRangeIsCutAndTheRowUsed) {
    child<QSpinBox>("riskDraws")->setValue(100000);
    typeOver(K::sellPrice, "1.35");
    waitForRun();
    EXPECT_EQ(row("riskInputs", 0), (QStringList{"Selling price, $/lb", "1.1475", "1.35", "1.50"}));
    EXPECT_EQ(child<QLabel>("riskInputsError")->text(),
              "Selling price: High cut to 1.50, the range's end");
    ASSERT_EQ(risk().uncertainInputs().size(), 4u);
    EXPECT_EQ(risk().uncertainInputs()[0].high, 1.5);
    typeOver(K::sellPrice, "0.8");
    waitForRun();
    EXPECT_EQ(row("riskInputs", 0), (QStringList{"Selling price, $/lb", "0.68", "0.80", "0.92"}));
    EXPECT_TRUE(child<QLabel>("riskInputsError")->text().isEmpty());
    EXPECT_EQ(row("riskSummary", 0)[0], "3.4 %"); // the README's worked example
}

// Reset spreads puts back the four inputs of the start with their spreads.
TEST_F(RiskTabTest, ResetSpreadsPutsBackTheStart) {
    risk().removeRow(0);
    risk().addInput(int(K::NoDays));
    child<QTableWidget>("riskInputs")->item(0, 1)->setText("1.9");
    QTest::mouseClick(child<QPushButton>("riskResetSpreads"), Qt::LeftButton);
    EXPECT_EQ(row("riskInputs", 0), (QStringList{"Selling price, $/lb", "0.68", "0.80", "0.92"}));
    EXPECT_EQ(row("riskInputs", 1), (QStringList{"Daily gain, lb/day", "1.5", "2.0", "2.5"}));
    EXPECT_EQ(child<QTableWidget>("riskInputs")->rowCount(), 4);
}

// The figures on screen are those of a run of the model with the same
// settings, bit for bit; the stoplight's parts add up; the drivers come
// largest swing first.
TEST_F(RiskTabTest, FiguresAreThoseOfTheModel) {
    const RiskResult expected = *runRisk(settingsShown());
    ASSERT_TRUE(risk().result());
    const RiskResult& shown = *risk().result();
    EXPECT_EQ(shown.perHead.percentiles, expected.perHead.percentiles);
    EXPECT_EQ(shown.herd.mean, expected.herd.mean);
    const TRegionalSettings us = TRegionalSettings::usEnglish();
    EXPECT_EQ(row("riskSummary", 0)[0],
              QString::fromStdString(numberText(expected.perHead.chanceOfLoss * 100, 0, 1, us)) +
                  " %");
    EXPECT_EQ(row("riskSummary", 6)[0],
              QString::fromStdString(moneyText(expected.perHead.percentiles[2], 0, 2, us)));
    EXPECT_EQ(row("riskSummary", 6)[1],
              QString::fromStdString(moneyText(expected.herd.percentiles[2], 0, 2, us)));
    const auto* light = child<StoplightBar>("riskStoplight");
    EXPECT_DOUBLE_EQ(light->loss() + light->shortOfTarget() + light->meets(), 1);
    EXPECT_EQ(light->loss(), expected.perHead.chanceOfLoss);
    EXPECT_EQ(row("riskDrivers", 0)[0], "Selling price");
    EXPECT_TRUE(child<QLabel>("riskStoplightText")->text().startsWith("Red: a loss, "));
    EXPECT_TRUE(child<QLabel>("riskStatus")->text().startsWith("1,000 draws, seed 1"));
}

// A value past the range is cut at its end and said; values out of order
// are marked, said and left out, and the figures say so in their first
// line and in the CSV; the row's value before an unreadable text stays.
TEST_F(RiskTabTest, RowsThatCannotBeUsedAreMarkedAndSaid) {
    auto* table = child<QTableWidget>("riskInputs");
    table->item(1, 3)->setText("6"); // daily gain above 5 lb
    waitForRun();
    EXPECT_EQ(child<QLabel>("riskInputsError")->text(),
              "Daily gain: High cut to 5.0, the range's end");
    EXPECT_FALSE(table->item(1, 3)->toolTip().isEmpty());
    EXPECT_EQ(risk().uncertainInputs().size(), 4u);
    EXPECT_TRUE(child<QLabel>("riskLeftOut")->isHidden());
    table->item(1, 3)->setText("1.8"); // below the most likely
    EXPECT_EQ(child<QLabel>("riskInputsError")->text(),
              "Daily gain: Low, most likely and high are out of order; the row is not used.");
    EXPECT_EQ(risk().uncertainInputs().size(), 3u);
    waitForRun();
    EXPECT_EQ(child<QLabel>("riskLeftOut")->text(),
              "The chance of a loss leaves out Daily gain: its low, most likely and high are "
              "out of order.");
    EXPECT_TRUE(risk().csv().contains(
        "Left out of the figures,Why\r\nDaily gain,\"its low, most likely and high are out of "
        "order\"\r\n"))
        << risk().csv().toStdString();
    table->item(1, 3)->setText("plenty");
    EXPECT_EQ(table->item(1, 3)->text(), "1.8");
    table->item(1, 3)->setText("2.4");
    waitForRun();
    EXPECT_TRUE(child<QLabel>("riskInputsError")->text().isEmpty());
    EXPECT_EQ(risk().uncertainInputs().size(), 4u);
}

// All fixed: every draw is the case; the chance of a loss is 0.
TEST_F(RiskTabTest, FixedInputsGiveTheCase) {
    while (child<QTableWidget>("riskInputs")->rowCount() > 0)
        risk().removeRow(0);
    risk().addInput(int(K::tax));
    auto* table = child<QTableWidget>("riskInputs");
    table->item(0, 1)->setText("5");
    table->item(0, 3)->setText("5");
    waitForRun();
    EXPECT_EQ(row("riskSummary", 0)[0], "0.0 %");
    EXPECT_EQ(row("riskSummary", 6)[0], label("netRetLabel")->text());
    EXPECT_EQ(row("riskSummary", 3)[0], "$0.00");
}

// The spread, the draws and the seed are kept between runs of the program.
TEST_F(RiskTabTest, SettingsAreKeptBetweenRuns) {
    child<QTableWidget>("riskInputs")->item(0, 1)->setText("0.5");
    child<QSpinBox>("riskSeed")->setValue(42);
    risk().addInput(int(K::NoDays));
    waitForRun();
    RiskTab again;
    AnalysisCase shown;
    shown.inputs = defaultScreen();
    again.showCase(shown);
    auto* table = again.findChild<QTableWidget*>("riskInputs");
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->item(0, 1)->text(), "0.50");
    EXPECT_EQ(table->item(4, 0)->text(), "Days on pasture, days");
    EXPECT_EQ(table->item(4, 1)->text(), "108");
    EXPECT_EQ(again.findChild<QSpinBox*>("riskSeed")->value(), 42);
    EXPECT_EQ(again.findChild<QSpinBox*>("riskDraws")->value(), 1000);
}

// A long run does not hold the window: the key returns at once, progress
// and Cancel show, and Cancel stops it.
TEST_F(RiskTabTest, ALongRunShowsProgressAndCanBeCancelled) {
    risk().setQuietRunMs(0); // a million draws take well under the usual moment here
    child<QSpinBox>("riskDraws")->setValue(1000000);
    QApplication::processEvents();
    ASSERT_TRUE(risk().running());
    EXPECT_TRUE(QTest::qWaitFor([this] { return child<QProgressBar>("riskProgress")->isVisible(); },
                                20000));
    QTest::mouseClick(child<QPushButton>("riskCancel"), Qt::LeftButton);
    waitForRun();
    EXPECT_TRUE(child<QLabel>("riskStatus")->text().startsWith("Cancelled"));
    EXPECT_FALSE(child<QProgressBar>("riskProgress")->isVisible());
}

// The CSV holds the settings, the summary, the histogram and the drivers in
// plain numbers after the case and the date; the image is a PNG.
TEST_F(RiskTabTest, CsvAndImage) {
    TempDir dir;
    savePath = QString::fromStdString(dir.file("risk.csv"));
    window->saveRiskCsv();
    std::ifstream in(savePath.toStdString());
    const QString text = QString::fromStdString(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    const QStringList lines = text.split("\r\n");
    EXPECT_TRUE(lines[0].startsWith("\"Default Screen, ")) << lines[0].toStdString();
    EXPECT_TRUE(lines.contains("Draws,1000"));
    EXPECT_TRUE(lines.contains("Seed,1"));
    EXPECT_TRUE(lines.contains("\"Expected selling price, $/lb.\",$ per lb,0.68,0.8,0.92"));
    const RiskResult& r = *risk().result();
    EXPECT_TRUE(lines.contains("Percentile 50 ($)," +
                               QString::fromStdString(numberText(r.perHead.percentiles[2], 0, 2,
                                                                 TRegionalSettings::usEnglish()))
                                   .remove(',') +
                               "," +
                               QString::fromStdString(numberText(r.herd.percentiles[2], 0, 2,
                                                                 TRegionalSettings::usEnglish()))
                                   .remove(',')))
        << text.toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^-?[0-9.]+,-?[0-9.]+,[0-9]+$")).size(),
              kHistogramBins);
    savePath = QString::fromStdString(dir.file("risk.png"));
    window->saveRiskImage();
    std::ifstream png(savePath.toStdString(), std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_TRUE(reports.isEmpty()) << reports.join('|').toStdString();
}

// What was typed into a row is quoted as typed, under US and German
// settings; the message of another row that stays marked stays with it.
TEST_F(RiskTabTest, ARefusedTextIsQuotedAsTyped) {
    auto* table = child<QTableWidget>("riskInputs");
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
        form->setRegionalSettings(std::string(locale) == "C.UTF-8" ? TRegionalSettings::usEnglish()
                                                                   : regionalSettingsOf(locale));
        leaveSplashAgain();
        table->item(1, 3)->setText(locale[0] == 'C' ? "1.8" : "1,8"); // out of order
        for (const QString typed : {"1e400", "", "nan", "inf", "abc", "0.8.0"}) {
            table->item(0, 2)->setText(typed);
            const QString text = child<QLabel>("riskInputsError")->text();
            EXPECT_TRUE(text.contains("Selling price: \"" + typed +
                                      "\" is not a number; the row keeps its values."))
                << locale << ": " << text.toStdString();
            EXPECT_TRUE(text.contains("Daily gain: Low, most likely and high are out of order"))
                << locale << ": " << text.toStdString();
            EXPECT_EQ(table->item(0, 2)->text(), locale[0] == 'C' ? "0.80" : "0,80");
        }
        table->item(1, 3)->setText(locale[0] == 'C' ? "2.5" : "2,5");
        table->item(0, 2)->setText(locale[0] == 'C' ? "0.85" : "0,85"); // taken: said no more
        table->item(0, 2)->setText(locale[0] == 'C' ? "0.8" : "0,8");
        EXPECT_TRUE(child<QLabel>("riskInputsError")->text().isEmpty())
            << child<QLabel>("riskInputsError")->text().toStdString();
    }
}

// Settings that cannot be taken say why, and the figures stay those of the
// settings in force.
TEST_F(RiskTabTest, BadSettingsSayWhy) {
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* draws = child<QSpinBox>("riskDraws");
    auto* drawsText = draws->findChild<QLineEdit*>();
    auto* message = child<QLabel>("riskInputsError");
    const auto typeInto = [](QSpinBox* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    };
    for (const QString typed : {"0", "999", "1000001", "abc"}) {
        typeInto(draws, typed);
        EXPECT_EQ(drawsText->text(), typed);
        EXPECT_EQ(message->text(), "Draws: 1,000 to 1,000,000.") << typed.toStdString();
        EXPECT_EQ(draws->value(), 1000);
    }
    typeInto(draws, "2000");
    QTest::keyClick(draws, Qt::Key_Return);
    EXPECT_TRUE(message->text().isEmpty()) << message->text().toStdString();
    EXPECT_EQ(draws->value(), 2000);
    typeInto(child<QSpinBox>("riskSeed"), "0");
    EXPECT_EQ(message->text(), "Seed: 1 to 2,147,483,647.");
    // Leaving the box puts back the seed in force, and says so.
    draws->setFocus();
    EXPECT_EQ(child<QSpinBox>("riskSeed")->findChild<QLineEdit*>()->text(), "1");
    EXPECT_EQ(message->text(), "Seed: 1 to 2,147,483,647; the run keeps 1.");
    typeInto(child<QSpinBox>("riskSeed"), "3");
    QTest::keyClick(child<QSpinBox>("riskSeed"), Qt::Key_Return);
    EXPECT_TRUE(message->text().isEmpty());
    EXPECT_EQ(child<QSpinBox>("riskSeed")->value(), 3);

    risk().addInput(int(K::adg));
    EXPECT_EQ(message->text(), "Daily gain is already uncertain.");
    waitForRun();
    while (child<QTableWidget>("riskInputs")->rowCount() > 0)
        risk().removeRow(0);
    waitForRun();
    EXPECT_EQ(child<QLabel>("riskStatus")->text(),
              "No input is uncertain: the net return is the case's, $57.10.");
    EXPECT_EQ(row("riskSummary", 0)[0], "");
    EXPECT_FALSE(risk().result());
}

// A run under way is not saved under another case's name: Save refuses
// until the figures of the case on screen are shown; they are then saved
// under its name.
TEST_F(RiskTabTest, AnExportHoldsTheFiguresOfTheCaseItNames) {
    TempDir dir;
    savePath = QString::fromStdString(dir.file("risk.csv"));
    risk().setQuietRunMs(1000000);
    child<QSpinBox>("riskDraws")->setValue(200000); // a run that lasts past the saves
    TCaseRecord alpha{"Alpha", defaultScreen()};
    alpha.positions.NoHead = 1;
    form->loadCase(alpha);
    QApplication::processEvents();
    ASSERT_TRUE(risk().running());
    window->saveRiskCsv();
    window->saveRiskImage();
    EXPECT_EQ(reports,
              (QStringList{"The figures are being worked out; save when they are shown.",
                           "The figures are being worked out; save when they are shown."}));
    EXPECT_FALSE(std::filesystem::exists(savePath.toStdString()));
    reports.clear();
    waitForRun();
    window->saveRiskCsv();
    EXPECT_TRUE(reports.isEmpty());
    std::ifstream in(savePath.toStdString());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("\"Alpha, ", 0), 0u) << first;
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("Draws,200000"), std::string::npos);
    const RiskResult expected = *runRisk(settingsShown());
    EXPECT_EQ(risk().result()->herd.percentiles, expected.herd.percentiles);
}

// A key held down: each key changes the case, yet figures keep coming, the
// run under way finishing once the figures shown have grown old (before,
// every key cancelled the run in flight and none came while it was held).
TEST_F(RiskTabTest, FiguresKeepComingWhileAKeyIsHeld) {
    child<QSpinBox>("riskDraws")->setValue(200000); // a run outlasts the time between keys
    waitForRun();
    QSignalSpy shown(&risk(), &RiskTab::resultShown);
    QElapsedTimer held;
    held.start();
    bool up = true;
    while (shown.count() == 0 && held.elapsed() < 60000) {
        spinner(K::sellPrice)->setValue(spinner(K::sellPrice)->value() + (up ? 1 : -1));
        up = !up;
        QTest::qWait(30);
    }
    EXPECT_GE(shown.count(), 1) << "no figures while the key was held";
    waitForRun();
}

// Choosing a protection brings the basis (most likely 0, $5 either side)
// into the uncertain inputs and a row into the protection table, whose
// figures are those of the model over the same draws; a box that must be
// typed says so and keeps its protection out until it is.
TEST_F(RiskTabTest, AProtectionIsComparedWithTheUnprotectedSale) {
    auto* table = child<QTableWidget>("protectionTable");
    EXPECT_TRUE(table->isHidden());
    child<QCheckBox>("putCheck")->setChecked(true);
    waitForRun();
    EXPECT_EQ(row("riskInputs", 4), (QStringList{"Basis, $/cwt", "-5.00", "0.00", "5.00"}));
    EXPECT_EQ(child<QLabel>("riskProtectionsError")->text(), "Put: type the premium, $/cwt.");
    EXPECT_TRUE(table->isHidden());
    auto* premium = child<QLineEdit>("putPremium");
    premium->setText("1.5");
    emit premium->textEdited("1.5");
    child<QLineEdit>("putStrike")->setText("78");
    emit child<QLineEdit>("putStrike")->textEdited("78");
    waitForRun();
    EXPECT_TRUE(child<QLabel>("riskProtectionsError")->text().isEmpty());
    ASSERT_FALSE(table->isHidden());
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->verticalHeaderItem(0)->text(), "No protection");
    EXPECT_EQ(table->verticalHeaderItem(1)->text(), "Put");

    RiskSettings settings = settingsShown();
    settings.basis = {-5, 0, 5};
    Protection put;
    put.kind = Protection::Kind::Put;
    put.put = {78, 1.5, 0, 1}; // 100 head of 576 lb: one contract
    settings.protections = {put};
    const RiskResult expected = *runRisk(settings);
    const TRegionalSettings us = TRegionalSettings::usEnglish();
    EXPECT_EQ(row("protectionTable", 1)[0],
              QString::fromStdString(
                  numberText(expected.protections[0].perHead.chanceOfLoss * 100, 0, 1, us)) +
                  " %");
    EXPECT_EQ(row("protectionTable", 1)[5],
              QString::fromStdString(moneyText(expected.protections[0].floor, 0, 2, us)));
    EXPECT_EQ(row("protectionTable", 1)[6],
              QString::fromStdString(moneyText(expected.protections[0].expectedCost, 0, 2, us)));
    EXPECT_EQ(row("protectionTable", 0)[5],
              QString::fromStdString(moneyText(expected.floor, 0, 2, us)));
    const QString csv = risk().csv();
    EXPECT_TRUE(csv.contains("Put,\"strike 78.00, premium 1.50 per cwt, commission 0.00 per "
                             "contract, 1 contracts\"\r\n"))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains("\r\nChoice,Chance of a loss,Mean ($)")) << csv.toStdString();

    child<QCheckBox>("putCheck")->setChecked(false);
    waitForRun();
    EXPECT_EQ(child<QTableWidget>("riskInputs")->rowCount(), 4); // the basis goes with it
    EXPECT_TRUE(table->isHidden());
}

// The protection table's percentiles are those of the protected draws
// themselves, taken by rank: the same figures on screen, in the CSV and on
// the printed page.
TEST_F(RiskTabTest, ProtectionPercentilesOnScreenInTheCsvAndOnPaper) {
    child<QCheckBox>("putCheck")->setChecked(true);
    for (const auto& [box, text] : {std::pair{"putPremium", "1.5"}, std::pair{"putStrike", "78"}}) {
        child<QLineEdit>(box)->setText(text);
        emit child<QLineEdit>(box)->textEdited(text);
    }
    waitForRun();
    ASSERT_EQ(child<QTableWidget>("protectionTable")->rowCount(), 2);

    RiskSettings settings = settingsShown();
    settings.basis = {-5, 0, 5};
    Protection put;
    put.kind = Protection::Kind::Put;
    put.put = {78, 1.5, 0, 1};
    settings.protections = {put};
    std::vector<double> draws = protectedRiskDraws(settings).at(0);
    std::sort(draws.begin(), draws.end());
    const QStringList screen = row("protectionTable", 1);
    QStringList csvPut;
    for (const QString& line : risk().csv().split("\r\n"))
        if (line.startsWith("Put,") && !line.contains("strike")) csvPut = line.split(',');
    ASSERT_EQ(csvPut.size(), 8) << risk().csv().toStdString();
    TempDir dir;
    const std::string path = dir.file("risk.pdf");
    {
        QPdfWriter writer(QString::fromStdString(path));
        writer.setResolution(kDocumentResolution);
        ASSERT_TRUE(window->paintTabDocument(&risk(), writer));
    }
    QString pagePut;
    for (const QString& line :
         QString::fromStdString(commandOutput("pdftotext -layout '" + path + "' -")).split('\n'))
        if (line.trimmed().startsWith("Put ") && line.contains('%')) pagePut = line.simplified();

    const TRegionalSettings us = TRegionalSettings::usEnglish();
    const int percents[] = {5, 50, 95};
    qsizetype after = 0;
    for (int k = 0; k < 3; ++k) {
        const double expected =
            draws[rankOf(static_cast<uint64_t>(percents[k]), 100, draws.size())];
        const QString money = QString::fromStdString(moneyText(expected, 0, 2, us));
        EXPECT_EQ(screen[2 + k], money) << percents[k];
        EXPECT_NEAR(csvPut[3 + k].toDouble(), expected, 0.005) << percents[k];
        after = pagePut.indexOf(money, after);
        EXPECT_GE(after, 0) << percents[k] << " " << pagePut.toStdString();
    }
}

// The two prices move together at the rank correlation set, which the
// table shows; a table that cannot be drawn is refused and says why.
TEST_F(RiskTabTest, PricesThatMoveTogether) {
    auto* together = child<QDoubleSpinBox>("priceCorrelation");
    EXPECT_TRUE(together->toolTip().contains("0.93 to 0.95"));
    together->setValue(0.94);
    waitForRun();
    auto* table = child<QTableWidget>("riskCorrelations");
    ASSERT_EQ(table->rowCount(), 4);
    // Selling price (row 0) and purchase price (row 3).
    EXPECT_EQ(table->item(0, 3)->text(), "0.94");
    EXPECT_EQ(table->item(3, 0)->text(), "0.94");
    ASSERT_TRUE(risk().result());
    table->item(0, 1)->setText("0.9");  // selling price with daily gain
    table->item(1, 3)->setText("-0.9"); // daily gain against the purchase price
    waitForRun();
    EXPECT_TRUE(child<QLabel>("riskStatus")
                    ->text()
                    .startsWith("These correlations are not "
                                "possible together"))
        << child<QLabel>("riskStatus")->text().toStdString();
    EXPECT_FALSE(risk().result());
    table->item(1, 3)->setText("0");
    table->item(0, 1)->setText("0");
    waitForRun();
    EXPECT_TRUE(risk().result());
}

} // namespace herdcalc

namespace herdcalc {

// The figures in words under the summary, the chance of a loss said once
// (the herd's column holds money only), the drivers captioned and scaled.
TEST_F(RiskTabTest, TheFiguresReadWithoutAManual) {
    child<QSpinBox>("riskDraws")->setValue(100000);
    waitForRun();
    EXPECT_EQ(child<QLabel>("riskSentences")->text().toStdString(),
              "In 1 season of 10 the net return would be below $14.52 per head; in 1 of 10 above "
              "$95.86. The chance of a loss is 3.4 %: about 1 season in 30.");
    EXPECT_EQ(row("riskSummary", 0), (QStringList{"3.4 %", ""}));
    EXPECT_EQ(row("riskSummary", 1)[1], "");
    EXPECT_TRUE(row("riskSummary", 2)[1].startsWith("$"));
    EXPECT_EQ(child<QLabel>("riskDriversNote")->text(),
              "Net return per head with that input at its low / at its high, the others at most "
              "likely.");
    const QString scale = child<QTableWidget>("riskDrivers")->horizontalHeaderItem(3)->text();
    EXPECT_TRUE(scale.startsWith("Bar scale ±$")) << scale.toStdString();
}

} // namespace herdcalc

namespace herdcalc {

// At 1024 x 768 the figures fit their panel: the herd's column and the
// sentences are not cut at its right edge.
TEST_F(RiskTabTest, FiguresFitANarrowWindow) {
    window->resize(960, 620);
    QApplication::processEvents();
    auto* summary = child<QTableWidget>("riskSummary");
    QWidget* viewport = summary->parentWidget()->parentWidget(); // the scroll area's viewport
    ASSERT_EQ(viewport->objectName(), "qt_scrollarea_viewport");
    for (const char* name : {"riskSummary", "riskSentences", "riskStoplightText"}) {
        auto* shown = child<QWidget>(name);
        const QPoint right = shown->mapTo(viewport, QPoint(shown->width(), 0));
        EXPECT_LE(right.x(), viewport->width()) << name;
    }
    int columns = summary->verticalHeader()->width();
    for (int c = 0; c < summary->columnCount(); ++c)
        columns += summary->columnWidth(c);
    EXPECT_LE(columns, summary->width());
}

} // namespace herdcalc

namespace herdcalc {

// Each protection box takes what fits its meaning; a value beyond it is
// refused beside the box, naming it, and the value before stays in force:
// the protection keeps its row, marked, and its colour in the chart.
TEST_F(RiskTabTest, ProtectionBoxesTakeWhatFitsTheirMeaning) {
    child<QCheckBox>("lrpCheck")->setChecked(true);
    child<QCheckBox>("putCheck")->setChecked(true);
    child<QCheckBox>("forwardCheck")->setChecked(true);
    const auto type = [this](const char* box, const QString& text) {
        auto* edit = child<QLineEdit>(box);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    type("lrpExpectedValue", "88");
    type("lrpCoveragePrice", "84");
    type("lrpPremium", "1.4");
    type("putPremium", "1.5");
    waitForRun();
    ASSERT_EQ(child<QTableWidget>("protectionTable")->rowCount(), 4);
    struct Refusal {
        const char* box;
        const char* typed;
        const char* message;
        const char* before = ""; // the box's text of before (empty: it follows the case)
    };
    for (const Refusal& refusal : {
             Refusal{"lrpCoveragePrice", "120",
                     "LRP coverage price, $/cwt: use 70 % to 100 % of the expected ending value, "
                     "61.60 to 88.00.",
                     "84"},
             Refusal{"lrpCoveragePrice", "61", nullptr, "84"},
             Refusal{"lrpCoveragePrice", "1e308", nullptr, "84"},
             Refusal{"lrpPremium", "1e308",
                     "LRP premium, $/cwt: \"1e308\" is above its most, $300.00/cwt.", "1.4"},
             Refusal{"lrpHead", "100000",
                     "LRP head insured: \"100000\" is above its most, 100 head, the head sold."},
             Refusal{"lrpTargetWeight", "0",
                     "LRP target weight, lb: \"0\" is below its least, 1 lb."},
             Refusal{"putContracts", "1000000000",
                     "Put contracts (50,000 lb each): \"1000000000\" is above its most, 3, what "
                     "the herd's weight fills twice over."},
             Refusal{"forwardHead", "1000",
                     "Forward contract head contracted: \"1000\" is above its most, 100 head, "
                     "the head sold."},
             Refusal{"forwardBaseWeight", "0", nullptr},
         }) {
        SCOPED_TRACE(refusal.box);
        const std::vector<Protection> before = [this] {
            RiskSettings drawn = risk().settingsFor(window->shownCase());
            return drawn.protections;
        }();
        type(refusal.box, refusal.typed);
        waitForRun();
        const QString said = child<QLabel>((QString(refusal.box) + "Error").toLatin1())->text();
        if (refusal.message)
            EXPECT_EQ(said.toStdString(), refusal.message);
        else
            EXPECT_FALSE(said.isEmpty());
        // The value of before stays in force, and the row with it, marked.
        const std::vector<Protection> after = risk().settingsFor(window->shownCase()).protections;
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after[0].lrp.coveragePrice, before[0].lrp.coveragePrice);
        EXPECT_EQ(after[0].lrp.head, before[0].lrp.head);
        EXPECT_EQ(after[1].put.contracts, before[1].put.contracts);
        EXPECT_EQ(after[2].forward.head, before[2].forward.head);
        auto* table = child<QTableWidget>("protectionTable");
        ASSERT_EQ(table->rowCount(), 4);
        int marked = 0;
        for (int row = 1; row < 4; ++row)
            marked += table->item(row, 0)->toolTip().startsWith("Not in force");
        EXPECT_EQ(marked, 1);
        // Print and export name the box.
        EXPECT_TRUE(window->notInForceReport(&risk(), "print")
                        .contains("\"" + QString(refusal.typed) + "\""));
        type(refusal.box, refusal.before);
    }
    EXPECT_TRUE(window->notInForceReport(&risk(), "print").isEmpty())
        << window->notInForceReport(&risk(), "print").toStdString();
    // A correlation refused is said beside the boxes' messages, not over them.
    type("lrpHead", "100000");
    child<QTableWidget>("riskCorrelations")->item(0, 1)->setText("2");
    EXPECT_TRUE(
        child<QLabel>("riskProtectionsError")->text().contains("is not a rank correlation"));
    EXPECT_FALSE(child<QLabel>("lrpHeadError")->text().isEmpty());
}

} // namespace herdcalc
