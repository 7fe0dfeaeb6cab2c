/*
 * Checks the day-by-day season figures against the budget for a single sale day, against slower
 * sums made here, and against worked numbers. Some tests take settings and inputs through
 * periodsInForce, SeasonBudget and seasonFigures one step at a time; others call seasonOf, which
 * gives back either a problem text or the figures. One list of season shapes feeds both the weekly
 * comparison and the best-day scan. The later tests pin down prices by date, the messages for bad
 * settings and the split of a declining gain. The risk tests need the season and the risk run to
 * share the same RiskSettings.
 */
#include "risk.h"
#include "season.h"
#include "spring2026.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace herdcalc;

namespace {

using K = InputKey;
// Gives the position of an input in the arrays that are indexed by plain integers, such as
// BudgetValues and the rows of RiskSettings::inputs.
constexpr int key(K k) {
    return static_cast<int>(k);
}

// The 2026 case of a producer: 120 steers of 550 lb at $3.65/lb to sell at $3.20.
TInputSet springSteers() {
    return kSpring2026;
}

// The list is copied over the front of settings.own, and entries after it keep their defaults. It
// must not hold more periods than own has room for, as std::copy does not check. An empty list
// therefore leaves a season without days.
SeasonSettings ownPeriods(std::initializer_list<GrazingPeriod> periods) {
    SeasonSettings settings;
    settings.start = {2026, 4, 20};
    settings.periodsFrom = PeriodsFrom::Own;
    std::copy(periods.begin(), periods.end(), settings.own.begin());
    return settings;
}

// 1.00 to July, falling 7.5 % from August to October, back by December.
std::array<double, 12> fallingIndex() {
    // The first entry is January, so August is 1.00 and October, at 0.925, is the low of the year.
    return {1.02, 1.03, 1.04, 1.04, 1.03, 1.02, 1.01, 1.00, 0.96, 0.925, 0.94, 0.98};
}

// Uses EXPECT because ASSERT needs a function returning void. The problem text is read only when
// the expectation fails, that is, when there is one. The result refers to the argument, so callers
// that pass a temporary must copy it into a Season value, not bind a reference to it.
const Season& figuresOf(const Season& season) {
    EXPECT_FALSE(season.problem) << *season.problem;
    EXPECT_TRUE(season.figures);
    return season;
}

} // namespace

// ---- The case itself -------------------------------------------------------------------

struct CaseDayCase {
    // Becomes part of the test's name, so GoogleTest needs it unique within the suite and made of
    // letters and digits.
    const char* name;
    TInputSet inputs;
    Ranges ranges;
    double slide;
};

class SeasonOfTheCase : public testing::TestWithParam<CaseDayCase> {};

// Compares doubles with EXPECT_EQ, so the season has to do its arithmetic in the same order as the
// budget; a rewrite that is equal only on paper can fail here. computeBudget is given no slide, so
// the cases with one also show that a slide changes nothing on the case's own day.
TEST_P(SeasonOfTheCase, EveryFigureOfTheCasesDayIsTheMainWindowsBitForBit) {
    const CaseDayCase& c = GetParam();
    SeasonSettings settings;
    settings.start = {2026, 4, 20};
    // Default settings leave the case as a single period. That is why the season's last day must
    // turn out to be the case's day further down.
    const std::vector<GrazingPeriod> periods = periodsInForce(settings, c.inputs, c.ranges);
    ASSERT_EQ(periods.size(), 1U);
    const SeasonBudget budget(settings, periods, c.inputs, {c.slide}, c.ranges);
    const TBudgetResults expected = computeBudget(c.inputs, c.ranges);
    const TBudgetResults got = computeBudgetOfValues(budget.valuesOn(budget.caseDay()));
    for (int r = 0; r < kResultCount; ++r)
        EXPECT_EQ(got[r], expected[r]) << resultTable()[static_cast<size_t>(r)].name;

    const SeasonFigures f = seasonFigures(budget);
    ASSERT_TRUE(f.caseDay);
    EXPECT_EQ(f.lastDay, *f.caseDay);
    // The per-day arrays are indexed by the day itself, with no shift by one.
    const auto day = static_cast<size_t>(*f.caseDay);
    EXPECT_EQ(f.netReturn[day], expected.netRet);
    EXPECT_EQ(f.payWeight[day], expected.SalesWt);
    // Waiting is measured from the case's day: the net return on the given day less the net return
    // on the case's day.
    EXPECT_EQ(f.waitingFor(f.bestDay).value(),
              f.netReturn[static_cast<size_t>(f.bestDay)] - expected.netRet);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeasonOfTheCase,
    testing::Values(CaseDayCase{"DefaultScreen", defaultScreen(), Ranges::Designed, 0},
                    CaseDayCase{"DefaultScreenWithASlide", defaultScreen(), Ranges::Designed, 10},
                    CaseDayCase{"SpringSteers", springSteers(), Ranges::Today, 0},
                    CaseDayCase{"SpringSteersWithASlide", springSteers(), Ranges::Today, 8}),
    [](const testing::TestParamInfo<CaseDayCase>& info) { return std::string(info.param.name); });

// ---- Every week against the budget of the equivalent inputs ---------------------------

struct WeekCase {
    const char* name;
    TInputSet inputs;
    Ranges ranges;
    SeasonSettings settings;
};

class SeasonWeeks : public testing::TestWithParam<WeekCase> {};

// Rebuilds each row from the periods and runs it through the ordinary budget, so the season's
// running sums are checked by a separate route. Tolerances replace exact equality because the two
// routes add in a different order.
TEST_P(SeasonWeeks, EachRowIsTheBudgetWithItsDaysAndEffectiveGain) {
    const WeekCase& c = GetParam();
    const Season season = figuresOf(seasonOf(c.settings, c.inputs, {}, c.ranges));
    const BudgetValues caseValues = budgetValues(c.inputs, c.ranges);
    // The case's sale price belongs to its own sale date, so other dates scale it by the ratio of
    // the two indexes. With 0.96 on the case's date and 0.925 on the row's, a price of 0.80
    // becomes 0.80 * 0.925 / 0.96, about 0.771.
    const double caseIndex = seasonalIndexOn(
        c.settings.index, addDays(c.settings.start, static_cast<int>(caseValues[key(K::NoDays)])));
    for (const SeasonRow& row : season.figures->rows) {
        // Gain and supplement of the periods so far, summed here on their own.
        double gain = 0;
        double supplement = 0;
        // Days are handed to the periods in order until none are left. Day 70 of periods of 60, 45
        // and 70 days takes 60, 10 and 0: at 2.4 and 1.6 lb a day the gain is 144 + 16 = 160 lb,
        // and a supplement of 0.35 a day in the second period adds 3.50.
        int left = row.day;
        for (const GrazingPeriod& period : season.periods) {
            const int days = std::min(left, period.days);
            gain += days * period.dailyGain;
            supplement += days * period.extraCost;
            left -= days;
        }
        // Starts again from the case for each row; otherwise the supplement and the price ratio
        // would pile up from row to row.
        BudgetValues values = caseValues;
        values[key(K::NoDays)] = row.day;
        // The budget knows a single daily gain, so it gets the average to date: 160 lb over 70
        // days is about 2.286. This needs a row day above zero.
        values[key(K::adg)] = gain / row.day;
        values[key(K::misc)] += supplement;
        values[key(K::sellPrice)] *= seasonalIndexOn(c.settings.index, row.date) / caseIndex;
        const TBudgetResults budget = computeBudgetOfValues(values);
        // Purchase shrink comes off the purchase weight, while sale shrink comes off the gain
        // alone, not off the whole animal.
        const double weight = (1 - caseValues[key(K::PurchShrink)]) * caseValues[key(K::PurchWt)] +
                              (1 - caseValues[key(K::SaleShrink)]) * gain;
        EXPECT_NEAR(row.payWeight, weight, 1e-9) << row.day;
        EXPECT_NEAR(row.payWeight, budget.SalesWt, 1e-9) << row.day;
        EXPECT_NEAR(row.netReturn, budget.netRet, 1e-8) << row.day;
        EXPECT_NEAR(row.pricePerLb, values[key(K::sellPrice)], 1e-12) << row.day;
        EXPECT_EQ(row.date, addDays(c.settings.start, row.day));
    }
}

namespace {
// Takes the settings by value, so the caller's own are left unchanged.
SeasonSettings withIndex(SeasonSettings settings, const std::array<double, 12>& index) {
    settings.index = index;
    return settings;
}
SeasonSettings declining() {
    SeasonSettings settings;
    settings.start = {2026, 5, 1};
    settings.periodsFrom = PeriodsFrom::DecliningGain;
    return settings;
}
} // namespace

// Seasons of every shape: one period, declining gain, three periods with a
// supplement, a full year of today's prices; flat and falling indexes.
std::vector<WeekCase> seasonCases() {
    // The periods of the last case add up to 120 + 120 + 125 = 365 days, the longest season that
    // is accepted.
    return {WeekCase{"DefaultScreen", defaultScreen(), Ranges::Designed, SeasonSettings{}},
            WeekCase{"DecliningGain", defaultScreen(), Ranges::Designed, declining()},
            WeekCase{"DecliningGainFallingIndex", defaultScreen(), Ranges::Designed,
                     withIndex(declining(), fallingIndex())},
            WeekCase{"ThreePeriodsWithSupplement", defaultScreen(), Ranges::Designed,
                     withIndex(ownPeriods({{60, 2.4, 0}, {45, 1.6, 0.35}, {70, 0.9, 0.8}}),
                               fallingIndex())},
            WeekCase{"SpringSteersFullYear", springSteers(), Ranges::Today,
                     withIndex(ownPeriods({{120, 2.3, 0}, {120, 1.5, 0}, {125, 0.6, 1.2}}),
                               fallingIndex())}};
}

std::string caseName(const testing::TestParamInfo<WeekCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SeasonWeeks, testing::ValuesIn(seasonCases()), caseName);

// ---- Value of gain, best day and the marginal rule -------------------------------------

TEST(ValueOfGain, PublishedExamplesRepriceEveryPound) {
    struct Example {
        double w1, p1, w2, p2, cents;
    };
    // The first example is worth 750 * 2.5363 - 500 * 3.2226 = 290.925 for 250 lb more, or 116.37
    // cents a pound. The second is 720 - 618 = 102 for 200 lb, or 51 cents. Rounding to whole
    // cents matches the expected figures.
    for (const Example& e :
         {Example{500, 3.2226, 750, 2.5363, 116}, Example{600, 1.03, 800, 0.90, 51}}) {
        const std::optional<double> value = valueOfGain(e.w1, e.p1, e.w2, e.p2);
        ASSERT_TRUE(value);
        EXPECT_EQ(std::round(*value * 100), e.cents);
    }
    // Without added weight there is nothing to divide by, so equal or lower weights give no value,
    // even at a higher price.
    EXPECT_FALSE(valueOfGain(600, 1, 600, 1.2));
    EXPECT_FALSE(valueOfGain(600, 1, 590, 1.2));
}

class SeasonBestDay : public testing::TestWithParam<WeekCase> {};

// Holds the best day to a plain scan, and the marginal day to its meaning: the last day that still
// pays its way, after which the net return only falls.
TEST_P(SeasonBestDay, IsAScanOfEveryDayAndTheMarginalDayEndsTheGains) {
    const WeekCase& c = GetParam();
    for (double slide : {0.0, 10.0}) {
        const Season season = figuresOf(seasonOf(c.settings, c.inputs, {slide}, c.ranges));
        const SeasonFigures& f = *season.figures;
        // The scan starts at day 1, not day 0, and the strict comparison keeps the earliest day
        // when two are equal.
        int best = 1;
        for (int t = 1; t <= f.lastDay; ++t)
            if (f.netReturn[static_cast<size_t>(t)] > f.netReturn[static_cast<size_t>(best)])
                best = t;
        EXPECT_EQ(f.bestDay, best);
        // From the marginal rule's day on every day costs more than it brings.
        for (int t = f.marginalDay + 1; t <= f.lastDay; ++t) {
            // The entry at t - 1 is the step from day t - 1 to day t. A step may have no
            // difference, and then the net returns below still have to show the fall.
            const std::optional<double> difference =
                f.daily[static_cast<size_t>(t - 1)].difference();
            if (difference) {
                EXPECT_LT(*difference, 0) << t;
            }
            EXPECT_LT(f.netReturn[static_cast<size_t>(t)], f.netReturn[static_cast<size_t>(t - 1)]);
        }
        // The step onto the marginal day must not lose money; the small allowance is for rounding.
        // On day 1 there is no earlier selling day to compare with, so the check is skipped.
        if (f.marginalDay > 1) {
            const std::optional<double> there =
                f.daily[static_cast<size_t>(f.marginalDay - 1)].difference();
            ASSERT_TRUE(there);
            EXPECT_GE(*there, -1e-12);
        }
        // The two days can differ. If the net return dips and then recovers without reaching its
        // earlier peak, the best day is that peak and the marginal day comes later.
        EXPECT_LE(f.bestDay, f.marginalDay);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SeasonBestDay, testing::ValuesIn(seasonCases()), caseName);

// With a level price, the drop from 2.2 to 0.3 lb a day after day 90 is what ends the gains, so
// the best and the marginal day both fall on the boundary between the periods.
TEST(SeasonBestDay, DecliningGainOnAFlatIndexSellsWhenTheGainFalls) {
    const Season season =
        figuresOf(seasonOf(ownPeriods({{90, 2.2, 0}, {60, 0.3, 0}}), defaultScreen(), {}, {}));
    const SeasonFigures& f = *season.figures;
    EXPECT_EQ(f.lastDay, 150);
    EXPECT_EQ(f.bestDay, 90);
    EXPECT_EQ(f.marginalDay, 90);
    // A day after it: 0.3 lb less the shrink at the case's price brings
    // about $0.23, and pasture, interest, death loss and commission cost
    // about $0.41.
    const double value = f.payWeight[91] * f.pricePerLb[91] - f.payWeight[90] * f.pricePerLb[90];
    // The net return changes by value less cost, so the cost is the value less that change: about
    // 0.235 + 0.175 = 0.41.
    const double cost = value - (f.netReturn[91] - f.netReturn[90]);
    EXPECT_NEAR(value, 0.235, 0.01);
    EXPECT_NEAR(cost, 0.41, 0.01);
    EXPECT_GT(*f.waitingFor(f.bestDay), 0);
}

// Days must rise strictly, so a day that carries several marks appears once with its bits
// combined, and a marked day off the weekly step gets a row of its own.
TEST(SeasonBestDay, RowsAreWeeklyWithTheMarkedDays) {
    const Season season =
        figuresOf(seasonOf(withIndex(declining(), fallingIndex()), defaultScreen(), {}, {}));
    const SeasonFigures& f = *season.figures;
    unsigned marks = 0;
    int previous = 0;
    for (const SeasonRow& row : f.rows) {
        EXPECT_GT(row.day, previous);
        previous = row.day;
        EXPECT_TRUE(row.day % 7 == 0 || row.marks != 0) << row.day;
        marks |= row.marks;
        if (row.marks & CaseDayMark) {
            EXPECT_EQ(row.day, *f.caseDay);
        }
        if (row.marks & BestDayMark) {
            EXPECT_EQ(row.day, f.bestDay);
        }
        if (row.marks & MarginalDayMark) {
            EXPECT_EQ(row.day, f.marginalDay);
        }
    }
    // Equality shows that each of the four marks was met on some row and that no other bit was
    // set.
    EXPECT_EQ(marks, CaseDayMark | BestDayMark | MarginalDayMark | LastDayMark);
    EXPECT_EQ(f.rows.back().day, f.lastDay);
}

TEST(SeasonBestDay, BreakevensLieWhereTheNetReturnCrossesZero) {
    // Pasture dear enough that the case loses early and gains later.
    TInputSet inputs = defaultScreen();
    inputs[K::pastChg] = 1500;
    const Season season = figuresOf(seasonOf(ownPeriods({{200, 2.0, 0}}), inputs, {}, {}));
    const SeasonFigures& f = *season.figures;
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(f.breakevens.empty());
    for (double crossing : f.breakevens) {
        // A crossing is a fraction of a day: 57.3 lies between days 57 and 58. A product of zero
        // or less means that the net returns of those two days differ in sign or that one is zero.
        // The assertion keeps the read of the later day inside the array.
        const auto before = static_cast<size_t>(std::floor(crossing));
        ASSERT_LT(before + 1, f.netReturn.size());
        EXPECT_LE(f.netReturn[before] * f.netReturn[before + 1], 0) << crossing;
    }
}

// ---- Dates and prices by date ----------------------------------------------------------

TEST(SeasonPrices, IndexIsTakenAtMidMonthAndLinearByDay) {
    // Each month gets a different value, January 1.00 up to December 1.11, so a result shows which
    // two months were blended.
    std::array<double, 12> index{};
    for (size_t m = 0; m < 12; ++m)
        index[m] = 1 + static_cast<double>(m) / 100;
    struct Point {
        CalendarDate date;
        double expected;
    };
    // Dates after December 15 or before January 15 blend December with January across the year's
    // end. December 31 is 16 of the 31 days along, about 1.053, and January 1 is 17, about 1.050.
    // From mid-February to mid-March the span is 28 days.
    for (const Point& p : {Point{{2026, 8, 15}, 1.07}, Point{{2026, 3, 15}, 1.02},
                           Point{{2026, 12, 31}, 1.11 + (1.00 - 1.11) * 16.0 / 31},
                           Point{{2026, 1, 1}, 1.11 + (1.00 - 1.11) * 17.0 / 31},
                           Point{{2026, 2, 28}, 1.01 + (1.02 - 1.01) * 13.0 / 28}})
        EXPECT_NEAR(seasonalIndexOn(index, p.date), p.expected, 1e-12)
            << p.date.year << "-" << p.date.month << "-" << p.date.day;
}

TEST(SeasonPrices, FeederContractsExpireOnTheirLastThursdayNovembersEarlier) {
    // The last Thursday of November 2026 is the 26th, and its contract is expected a week earlier.
    // Months count from 1 here, unlike the positions in the futures array.
    EXPECT_EQ(contractExpiry(2026, 8), (CalendarDate{2026, 8, 27}));
    EXPECT_EQ(contractExpiry(2026, 11), (CalendarDate{2026, 11, 19}));
    EXPECT_EQ(contractExpiry(2027, 1), (CalendarDate{2027, 1, 28}));
    EXPECT_EQ(contractExpiry(2026, 4), (CalendarDate{2026, 4, 30}));
}

TEST(SeasonPrices, StripIsLinearBetweenExpiriesAndLevelOutside) {
    SeasonSettings settings;
    settings.start = {2026, 5, 1};
    settings.prices = SalePrices::FuturesStrip;
    // Positions count the contract months, not the calendar months. The contracts between the
    // quoted ones stay unquoted, so the strip has to run straight from one quoted expiry to the
    // next.
    settings.futures[4] = 340; // August 2026: 27 Aug
    settings.futures[6] = 330; // October 2026: 29 Oct
    settings.futures[0] = 320; // January: 2027's, after the start
    EXPECT_EQ(futuresOn(settings, {2026, 6, 1}).value(), 340);
    EXPECT_EQ(futuresOn(settings, {2026, 8, 27}).value(), 340);
    // September 28 is 32 of the 63 days from August 27 to October 29, which gives about 334.92.
    // December 14 is 46 of the 91 days from October 29 to January 28, 2027, about 324.95.
    EXPECT_NEAR(futuresOn(settings, {2026, 9, 28}).value(), 340 - 10.0 * 32 / 63, 1e-12);
    EXPECT_NEAR(futuresOn(settings, {2026, 12, 14}).value(), 330 - 10.0 * 46 / 91, 1e-12);
    EXPECT_EQ(futuresOn(settings, {2027, 3, 1}).value(), 320);
    settings.futures = {};
    EXPECT_FALSE(futuresOn(settings, {2026, 6, 1}));
}

TEST(SeasonPrices, StripSetsTheCashPriceWithTheBasis) {
    SeasonSettings settings = ownPeriods({{150, 1.6, 0}});
    settings.prices = SalePrices::FuturesStrip;
    // The same quote for each contract makes the strip level, so the date plays no part: 100 less
    // a basis of 5 is 95 per hundredweight, or 0.95 a pound in each row.
    settings.futures.fill(100);
    settings.basis = -5;
    const Season season = figuresOf(seasonOf(settings, defaultScreen(), {}, {}));
    for (const SeasonRow& row : season.figures->rows)
        EXPECT_DOUBLE_EQ(row.pricePerLb, 0.95);
}

TEST(SeasonSettingsProblems, EachIsNamed) {
    struct Problem {
        SeasonSettings settings;
        const char* message;
    };
    SeasonSettings noDays = ownPeriods({});
    // 200 + 166 is one day over the limit of 365; the last check of this test uses 200 + 165 to
    // show that the limit itself is accepted.
    SeasonSettings tooLong = ownPeriods({{200, 2, 0}, {166, 1, 0}});
    SeasonSettings badIndex;
    badIndex.index[3] = 0;
    SeasonSettings noFutures;
    noFutures.prices = SalePrices::FuturesStrip;
    SeasonSettings badDate;
    badDate.start = {2026, 2, 30};
    for (const Problem& p :
         {Problem{noDays, "No grazing period has any days: give the first period its days."},
          Problem{tooLong, "The grazing periods add up to 366 days; a season has at most 365."},
          Problem{badIndex, "Each month's index lies between 0.01 and 10."},
          Problem{noFutures, "No futures month is quoted: type at least one price, or use the "
                             "seasonal index."},
          Problem{badDate, "The start date is not a date."}}) {
        const Season season = seasonOf(p.settings, defaultScreen(), {}, {});
        EXPECT_EQ(season.problem.value_or(""), p.message);
        // A season with a problem carries no figures, so callers have to look at the problem
        // before using them.
        EXPECT_FALSE(season.figures);
    }
    EXPECT_FALSE(seasonOf(ownPeriods({{200, 2, 0}, {165, 1, 0}}), defaultScreen(), {}, {}).problem);
}

// For 150 days at 1.6 lb the total is 240 lb: 160 lb in the first 75 days, about 2.13 a day, and
// 80 lb in the other 75.
TEST(SeasonPeriods, DecliningGainKeepsTheTotalWithTwoThirdsInTheFirstHalf) {
    for (int32_t days : {1, 2, 150, 151, 300}) {
        TInputSet inputs = defaultScreen();
        inputs[K::NoDays] = days;
        const std::vector<GrazingPeriod> periods = decliningGainPeriods(inputs, Ranges::Designed);
        const BudgetValues values = budgetValues(inputs);
        double total = 0;
        int sum = 0;
        for (const GrazingPeriod& p : periods) {
            total += p.days * p.dailyGain;
            sum += p.days;
        }
        EXPECT_EQ(sum, days);
        EXPECT_NEAR(total, days * values[key(K::adg)], 1e-9);
        // One day cannot be split, so only the sums are checked for it. An odd day goes to the
        // first period: 151 days become 76 and 75.
        if (days > 1) {
            ASSERT_EQ(periods.size(), 2U);
            EXPECT_EQ(periods[0].days, (days + 1) / 2);
            EXPECT_NEAR(periods[0].days * periods[0].dailyGain, total * 2 / 3, 1e-9);
        }
    }
}

// ---- Under risk ------------------------------------------------------------------------

TEST(SeasonRisk, TheCasesDayIsTheRiskTabsFigureOnTheSameDraws) {
    RiskSettings settings;
    settings.base = defaultScreen();
    settings.inputs = {{key(K::sellPrice), 0.68, 0.8, 0.92},
                       {key(K::adg), 1.2, 1.6, 1.9},
                       {key(K::purchPrice), 0.9, 1.0, 1.1}};
    settings.draws = 20000;
    settings.slide = {5};
    const std::optional<RiskResult> result = runRisk(settings);
    ASSERT_TRUE(result);

    SeasonSettings season;
    // The season must be built from the same base inputs and slide as the risk run; with either
    // one different, the two chances of loss would not be comparable.
    const std::vector<GrazingPeriod> periods = periodsInForce(season, settings.base, {});
    const SeasonBudget budget(season, periods, settings.base, settings.slide, {});
    const SeasonFigures f = seasonFigures(budget);
    const std::optional<SeasonRisk> risk = seasonRisk(budget, f, settings);
    ASSERT_TRUE(risk);
    EXPECT_EQ(risk->draws, 20000);
    // Exact equality holds only while both runs use identical draws and count losses alike, so a
    // change to the order or number of draws in one of them shows up here.
    EXPECT_EQ(risk->lossAtCaseDay.value(), result->perHead.chanceOfLoss);

    // Cancelled: none.
    EXPECT_FALSE(seasonRisk(budget, f, settings, [](int64_t) { return false; }));
}

TEST(SeasonRisk, SellingOnTheBestDayOfADecliningSeasonLosesLessOften) {
    RiskSettings settings;
    settings.base = defaultScreen();
    settings.inputs = {{key(K::sellPrice), 0.6, 0.8, 0.92}, {key(K::adg), 1.0, 1.6, 1.9}};
    settings.draws = 20000;
    const SeasonSettings season = ownPeriods({{90, 2.2, 0}, {60, 0.3, 0}});
    const std::vector<GrazingPeriod> periods = periodsInForce(season, settings.base, {});
    const SeasonBudget budget(season, periods, settings.base, {}, {});
    // The best day, day 90 for this season, is settled from the case's own figures before the
    // draws. The risk run then compares two fixed days and does not search for a new best day in
    // each draw.
    const SeasonFigures f = seasonFigures(budget);
    const std::optional<SeasonRisk> risk = seasonRisk(budget, f, settings);
    // The loss on the case's day is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(risk && risk->lossAtCaseDay);
    EXPECT_LT(risk->lossAtBestDay, *risk->lossAtCaseDay);
}
