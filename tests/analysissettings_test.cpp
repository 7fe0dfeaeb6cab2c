// The Analysis window's settings under every locale, from a settings file
// with junk in it, and boxes that refuse a text: the figures and the kept
// values never depend on the C library's locale, junk falls back value by
// value, and a refused text never puts its first digits in force.
#include "analysiswindow.h"
#include "backgroundrun.h"
#include "charttab.h"
#include "formfixture.h"
#include "keptseason.h"
#include "keptsettings.h"
#include "keptwindow.h"
#include "protectionsettings.h"
#include "regional.h"
#include "riskinputsettings.h"
#include "risktab.h"
#include "seasonsettings.h"
#include "seasontab.h"
#include "spring2026.h"
#include "targetstab.h"
#include "whatiftab.h"
#include "widgettext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <atomic>
#include <clocale>
#include <thread>

namespace herdcalc {

using K = InputKey;

namespace {

// The C library's locale of a user who starts HerdCalc under it (Qt sets
// it from the environment at start-up); put back afterwards.
class UnderLocale {
public:
    explicit UnderLocale(const char* name) : m_before(std::setlocale(LC_ALL, nullptr)) {
        EXPECT_NE(std::setlocale(LC_ALL, name), nullptr) << name;
    }
    ~UnderLocale() { std::setlocale(LC_ALL, m_before.c_str()); }
    UnderLocale(const UnderLocale&) = delete;
    UnderLocale& operator=(const UnderLocale&) = delete;

private:
    std::string m_before;
};

TRegionalSettings regionalOf(const char* locale) {
    return std::string(locale).starts_with("C") ? TRegionalSettings::usEnglish()
                                                : regionalSettingsOf(locale);
}

// A number as a user of that locale types it.
QString typed(const char* text, const char* locale) {
    return QString(text).replace('.', qs(regionalOf(locale).decimalSeparator));
}

} // namespace

class AnalysisSettingsTest : public FormTest {
protected:
    template <class T> T* child(const char* name) { return window->findChild<T*>(name); }
    void open(const char* locale, const TInputSet& inputs, Ranges ranges) {
        form->setRegionalSettings(regionalOf(locale));
        form->setRanges(ranges);
        window = openAnalysisWindow();
        form->loadCase({"Kansas steers", inputs});
        child<QSpinBox>("riskDraws")->setValue(2000); // quick runs under the sanitizers
        child<QTabWidget>("analysisTabs")->setCurrentWidget(&window->risk());
        waitForRun();
    }
    void waitForRun() {
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !window->risk().running() && !window->season().riskRunning(); },
            60000));
        QApplication::processEvents();
    }
    void typeInto(const char* box, const QString& text) {
        auto* edit = child<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QStringList row(const char* table, int r) {
        QStringList texts;
        auto* t = child<QTableWidget>(table);
        for (int c = 0; c < t->columnCount(); ++c)
            texts << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return texts;
    }

    AnalysisWindow* window = nullptr;
};

// The figures of the Risk, protection and Season boxes as each locale's
// user types them are the same under C, en_US and de_DE, and so are the
// settings kept: under de_DE every decimal was once cut (3.20 read as 3).
TEST_F(AnalysisSettingsTest, TheSameFiguresUnderEveryLocale) {
    struct Figures {
        std::vector<UncertainInput> inputs;
        double chanceOfLoss = 0;
        double mean = 0;
        double premium = 0;
        double basis = 0;
    };
    std::vector<Figures> figures;
    for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        QSettings().clear();
        openWindow();
        UnderLocale under(locale);
        open(locale, kSpring2026, Ranges::Today);
        EXPECT_EQ(row("riskInputs", 0),
                  (QStringList{"Selling price, $/lb", typed("2.72", locale), typed("3.20", locale),
                               typed("3.68", locale)}));
        child<QTableWidget>("riskInputs")->item(0, 1)->setText(typed("2.80", locale));
        child<QCheckBox>("putCheck")->setChecked(true);
        typeInto("putPremium", typed("8.25", locale));
        typeInto("protectionFutures", typed("350", locale));
        waitForRun();
        ASSERT_TRUE(window->risk().result()) << locale;
        EXPECT_EQ(window->risk().uncertainInputs().front().low, 2.8);
        Figures f{window->risk().uncertainInputs(), window->risk().result()->perHead.chanceOfLoss,
                  window->risk().result()->perHead.mean,
                  ProtectionSettings::load().values.at("putPremium"),
                  window->risk().result()->protections.empty()
                      ? 0
                      : window->risk().result()->protections[0].expectedCost};
        EXPECT_EQ(f.premium, 8.25);
        // Kept in one form: the text in the file has a point, whatever the locale.
        EXPECT_EQ(QSettings().value("risk/protection/putPremium").toString(), "8.25");
        figures.push_back(f);
        form.reset();
    }
    for (size_t k = 1; k < figures.size(); ++k) {
        EXPECT_EQ(figures[k].inputs.size(), figures[0].inputs.size());
        for (size_t i = 0; i < figures[0].inputs.size(); ++i) {
            EXPECT_EQ(figures[k].inputs[i].low, figures[0].inputs[i].low);
            EXPECT_EQ(figures[k].inputs[i].mostLikely, figures[0].inputs[i].mostLikely);
            EXPECT_EQ(figures[k].inputs[i].high, figures[0].inputs[i].high);
        }
        EXPECT_EQ(figures[k].chanceOfLoss, figures[0].chanceOfLoss);
        EXPECT_EQ(figures[k].mean, figures[0].mean);
        EXPECT_EQ(figures[k].basis, figures[0].basis);
    }
}

// Settings written under one locale read the same under another, each
// group of them.
TEST(KeptSettingsTest, WrittenUnderOneLocaleReadTheSameUnderAnother) {
    for (const auto& [writer, reader] :
         {std::pair{"de_DE.UTF-8", "en_US.UTF-8"}, std::pair{"en_US.UTF-8", "de_DE.UTF-8"}}) {
        SCOPED_TRACE(std::string(writer) + " to " + reader);
        QSettings().clear();
        ProtectionSettings protections;
        protections.lrp = true;
        protections.cattleClass = 1;
        protections.weightClass = 1;
        protections.values = {{"lrpPremium", 8.25}, {"protectionFutures", 350.5}};
        protections.correlations = {{{2, 9}, 0.94}, {{6, 22}, -0.5}};
        RiskInputSettings risk;
        risk.rows = std::vector<KeptUncertainRow>{{9, 0.05, true, 0.85, 1.15},
                                                  {6, -0.1, false, -0.5, 0.25}};
        risk.basis = {kBasisKey, -30, false, -5.5, 5.5, true};
        risk.draws = 25000;
        risk.seed = 7;
        SeasonSettings season;
        season.start = {2026, 5, 1};
        season.periodsFrom = PeriodsFrom::Own;
        season.own[0] = {90, 2.2, 0.15};
        season.own[1] = {60, 0.3, 0};
        season.index[9] = 0.925;
        season.futures[4] = 340.25;
        season.basis = -10.5;
        {
            UnderLocale under(writer);
            protections.save();
            risk.save();
            keepSeasonSettings(season);
            KeptSettings("analysis").setNumber("slide", 12.5);
        }
        UnderLocale under(reader);
        const ProtectionSettings protectionsRead = ProtectionSettings::load();
        EXPECT_EQ(protectionsRead.values, protections.values);
        EXPECT_EQ(protectionsRead.correlations, protections.correlations);
        EXPECT_EQ(protectionsRead.cattleClass, 1);
        EXPECT_EQ(protectionsRead.weightClass, 1);
        const RiskInputSettings riskRead = RiskInputSettings::load();
        ASSERT_TRUE(riskRead.rows);
        ASSERT_EQ(riskRead.rows->size(), 2u);
        EXPECT_EQ((*riskRead.rows)[1].low, -0.5);
        EXPECT_EQ((*riskRead.rows)[0].high, 1.15);
        EXPECT_EQ(riskRead.basis.low, -5.5);
        EXPECT_TRUE(riskRead.basis.mostLikelyTyped);
        EXPECT_EQ(riskRead.draws, 25000);
        EXPECT_EQ(restoredSeasonSettings(), season);
        EXPECT_EQ(KeptSettings("analysis").number("slide", 0, 0, 50), 12.5);
    }
}

// A settings file with junk starts the window with the defaults of just
// those values, and says nothing false: an LRP class of 99 once ended the
// program every time the Analysis window opened.
TEST_F(AnalysisSettingsTest, JunkSettingsFallBackValueByValue) {
    for (const char* cattleClass : {"99", "-1", "1.5", "steers"}) {
        SCOPED_TRACE(cattleClass);
        form.reset();
        QSettings junk;
        junk.clear();
        junk.setValue("risk/protection/lrp", "true");
        junk.setValue("risk/protection/class", cattleClass);
        junk.setValue("risk/protection/weightClass", "5");
        junk.setValue("risk/protection/lrpPremium", "nan");
        junk.setValue("risk/protection/putStrike", "78");
        junk.setValue("risk/rows",
                      QStringList{"9 nan ratios 0.85 1.15", "6 0 ratios 0.75 1.25",
                                  "6 0 ratios 0.5 2", "99 0 ratios 1 1", "7 0 ratios 0.5 3"});
        junk.setValue("risk/draws", "lots");
        junk.setValue("risk/seed", "0");
        junk.setValue("season/start", "9999-12-31");
        junk.setValue("season/periodsFrom", "7");
        junk.setValue("season/index", QStringList(12, "1e400"));
        junk.setValue("analysis/slide", "-5");
        junk.setValue("analysis/tab", "42");
        junk.setValue("ranges", cattleClass);
        junk.sync();
        openWindow();
        window = openAnalysisWindow();
        child<QTabWidget>("analysisTabs")->setCurrentWidget(&window->risk());
        waitForRun();
        EXPECT_EQ(child<QComboBox>("lrpClass")->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>("lrpWeightClass")->currentIndex(), 0); // 576 lb: follows
        EXPECT_EQ(child<QLineEdit>("lrpPremium")->text(), "");
        EXPECT_EQ(child<QLineEdit>("putStrike")->text(), "78");
        // The NaN row and the second row of one input are dropped; the rest kept.
        const std::vector<UncertainInput> inputs = window->risk().uncertainInputs();
        ASSERT_EQ(inputs.size(), 2u);
        EXPECT_EQ(inputs[0].inputKey, int(K::adg));
        EXPECT_EQ(inputs[0].low, 1.5);
        EXPECT_EQ(inputs[1].inputKey, int(K::deathLoss));
        EXPECT_FALSE(child<QLabel>("riskInputsError")->text().contains("cut"))
            << child<QLabel>("riskInputsError")->text().toStdString();
        EXPECT_EQ(child<QSpinBox>("riskDraws")->value(), 100000);
        EXPECT_EQ(child<QSpinBox>("riskSeed")->value(), 1);
        const SeasonSettings season = window->season().settings();
        EXPECT_EQ(qDate(season.start), QDate::currentDate());
        EXPECT_EQ(child<QDateEdit>("seasonStart")->date(), QDate::currentDate());
        EXPECT_EQ(season.periodsFrom, PeriodsFrom::Case);
        EXPECT_EQ(season.index[0], 1);
        EXPECT_EQ(window->shownCase().slide.perCwtPer100Lb, 0);
        EXPECT_EQ(form->ranges(), Ranges::Designed);
        form.reset();
    }
}

// The Analysis window's own settings read back as kept; a value beyond what
// the window takes falls back alone.
TEST(KeptSettingsTest, TheAnalysisWindowsOwnReadBackAsKept) {
    QSettings().clear();
    EXPECT_EQ(restoredAnalysisWindowSettings(8), AnalysisWindowSettings{});
    const AnalysisWindowSettings kept{QByteArray("\x01\x02place", 7), 7, 12.5};
    keepAnalysisWindowSettings(kept);
    EXPECT_EQ(restoredAnalysisWindowSettings(8), kept);
    EXPECT_EQ(restoredAnalysisWindowSettings(5).tab, 0); // a tab the window no longer has
    QSettings().setValue("analysis/slide", "99");
    const AnalysisWindowSettings junk = restoredAnalysisWindowSettings(8);
    EXPECT_EQ(junk.slide, 0);
    EXPECT_EQ(junk.tab, 7);
    EXPECT_EQ(junk.geometry, kept.geometry);
    QSettings().clear();
}

// The ranges are kept in the --ranges option's words, and only those words name them.
TEST(KeptSettingsTest, RangesInTheOptionsWords) {
    const std::pair<const char*, std::optional<Ranges>> words[] = {
        {"today", Ranges::Today}, {"designed", Ranges::Designed}, {"Today", std::nullopt},
        {"", std::nullopt},       {"junk", std::nullopt},         {"1", std::nullopt}};
    for (const auto& [word, ranges] : words)
        EXPECT_EQ(rangesNamed(word), ranges) << word;
    for (const Ranges ranges : {Ranges::Today, Ranges::Designed}) {
        keepRanges(ranges);
        EXPECT_EQ(keptRanges(), ranges);
        EXPECT_EQ(QSettings().value("ranges").toString(),
                  ranges == Ranges::Today ? "today" : "designed");
    }
    QSettings().clear();
}

// A text refused while typed leaves the value of before the entry in
// force, not its first digits; print and exports name the box first.
TEST_F(AnalysisSettingsTest, ARefusedEntryLeavesNoneOfItsDigitsInForce) {
    window = openAnalysisWindow();
    bool printed = false;
    window->setPrintDialog([&](QPrinter&) { return printed = true, false; });
    QApplication::processEvents();
    const WhatIfModel& grid = window->whatIf().model();
    typeInto("slideEdit", "99999999");
    EXPECT_EQ(window->shownCase().slide.perCwtPer100Lb, 0);
    EXPECT_EQ(child<QLabel>("slideError")->text(),
              "Price slide: \"99999999\" is above its most, $50/cwt.");
    EXPECT_EQ(window->notInForceReport(&window->whatIf(), "print"),
              "Price slide: \"99999999\" is not in force, the tabs use a slide of 0.00. Correct "
              "it, then print.");
    window->printTabInFront();
    EXPECT_FALSE(printed);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("Price slide: \"99999999\"")) << reports[0].toStdString();
    typeInto("slideEdit", "8");
    EXPECT_EQ(window->shownCase().slide.perCwtPer100Lb, 8);
    EXPECT_TRUE(window->notInForceReport(&window->whatIf(), "print").isEmpty());

    // A step of 100,000 dollars a pound: refused, the 5 cents stay.
    typeInto("whatIfRowStep", "100000");
    ASSERT_EQ(grid.rowCount(), 9);
    EXPECT_EQ(grid.grid().rowPositions[1] - grid.grid().rowPositions[0], 5);
    savePath = "never.csv";
    window->saveWhatIfCsv();
    EXPECT_TRUE(reports.last().startsWith("Row step: \"100000\" is not in force, the table steps "
                                          "by $0.05"))
        << reports.last().toStdString();

    child<QTabWidget>("analysisTabs")->setCurrentWidget(&window->targets());
    QApplication::processEvents();
    typeInto("targetEdit", "-99999999");
    EXPECT_EQ(window->targets().target(), 0);
    EXPECT_EQ(child<QLabel>("targetCaption")->text(), "Net return per head of at least $0.00");
    typeInto("targetEdit", "-25");
    EXPECT_EQ(window->targets().target(), -25);
}

// The chart's span is the whole range in force while none is typed: the
// window opened under the designed ranges follows today's.
TEST_F(AnalysisSettingsTest, TheChartSpanFollowsTheRangesInForce) {
    window = openAnalysisWindow();
    child<QTabWidget>("analysisTabs")->setCurrentWidget(&window->chart());
    QApplication::processEvents();
    EXPECT_EQ(window->chart().to(), 150);
    form->setRanges(Ranges::Today);
    form->loadCase({"Kansas steers", kSpring2026});
    QApplication::processEvents();
    EXPECT_EQ(window->chart().from(), 0);
    EXPECT_EQ(window->chart().to(), inputSpec(K::sellPrice, Ranges::Today).max);
    EXPECT_EQ(child<QLineEdit>("chartTo")->text(), "10");
    EXPECT_EQ(window->chart().breakevens().size(), 1u);
    // A span typed stays, cut to the range in force; one that lies
    // beyond it gives way to the whole range.
    typeInto("chartFrom", "1");
    typeInto("chartTo", "4");
    EXPECT_EQ(window->chart().from(), 100);
    form->setRanges(Ranges::Designed);
    QApplication::processEvents();
    EXPECT_EQ(window->chart().from(), 100);
    EXPECT_EQ(window->chart().to(), 150);
    typeInto("chartFrom", "1.45");
    form->setRanges(Ranges::Today);
    QApplication::processEvents();
    typeInto("chartFrom", "3");
    typeInto("chartTo", "4");
    form->setRanges(Ranges::Designed);
    QApplication::processEvents();
    EXPECT_EQ(window->chart().from(), 0);
    EXPECT_EQ(window->chart().to(), 150);
}

// A run that ends after the settings changed, before it saw it was
// cancelled, is never shown: only the latest run's result is.
TEST(BackgroundRunTest, AResultOfEarlierSettingsIsNeverShown) {
    std::vector<int> shown;
    BackgroundRun<int> run([&](int&& result) { shown.push_back(result); });
    std::atomic<bool> release{false};
    run.invalidate();
    run.start([&](const std::function<bool()>&) -> std::optional<int> {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 80; // finished its work without looking at its cancel flag
    });
    run.invalidate(); // 60 days typed while the 80 days' run goes on
    run.start([](const std::function<bool()>&) { return std::optional<int>(60); });
    EXPECT_TRUE(run.busy());
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run.busy(); }, 10000));
    EXPECT_EQ(shown, std::vector<int>{60});
}

} // namespace herdcalc

namespace herdcalc {

// An 800 x 500 window keeps every tab and the Risk summary whole: the
// settings scroll instead of setting the window's least size.
TEST_F(AnalysisSettingsTest, ASmallWindowKeepsTheRiskSummaryWhole) {
    window = openAnalysisWindow();
    child<QTabWidget>("analysisTabs")->setCurrentWidget(&window->risk());
    waitForRun();
    window->resize(800, 500);
    QApplication::processEvents();
    EXPECT_LE(window->width(), 800);
    EXPECT_LE(window->height(), 500);
    auto* summary = child<QTableWidget>("riskSummary");
    EXPECT_LE(summary->horizontalHeader()->length(), summary->viewport()->width());
}

} // namespace herdcalc
