#include "analysis.h"
#include "regional.h"

#include <gtest/gtest.h>

using namespace herdcalc;

namespace {

using K = InputKey;
constexpr int key(K k) {
    return static_cast<int>(k);
}

TInputSet withPosition(TInputSet set, K k, int32_t position) {
    set[k] = position;
    return set;
}

} // namespace

struct GridCase {
    const char* name;
    TInputSet base;
    K row;
    int32_t rowStep;
    K column;
    int32_t columnStep;
    std::vector<int32_t> rows;
    std::vector<int32_t> columns;
};

class WhatIf : public ::testing::TestWithParam<GridCase> {};

// Every cell is computeBudget of the case with those two positions, bit for
// bit; positions outside an input's range are left out.
TEST_P(WhatIf, CellsAreTheBudgetAtThosePositions) {
    const GridCase& c = GetParam();
    const WhatIfGrid grid =
        whatIfGrid(c.base, key(c.row), c.rowStep, key(c.column), c.columnStep, 8 /* netRet */);
    EXPECT_EQ(grid.rowPositions, c.rows);
    EXPECT_EQ(grid.columnPositions, c.columns);
    ASSERT_EQ(grid.cells.size(), c.rows.size() * c.columns.size());
    for (size_t r = 0; r < c.rows.size(); ++r) {
        for (size_t col = 0; col < c.columns.size(); ++col) {
            TInputSet inputs = withPosition(c.base, c.row, c.rows[r]);
            inputs[c.column] = c.columns[col];
            const TBudgetResults expected = computeBudget(inputs);
            for (int result = 0; result < kResultCount; ++result)
                EXPECT_EQ(grid.cell(r, col)[result], expected[result]) << r << "," << col;
            EXPECT_EQ(grid.value(r, col), expected.netRet);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WhatIf,
                         ::testing::Values(GridCase{"DefaultScreen",
                                                    defaultScreen(),
                                                    K::sellPrice,
                                                    5,
                                                    K::adg,
                                                    1,
                                                    {60, 65, 70, 75, 80, 85, 90, 95, 100},
                                                    {16, 17, 18, 19, 20, 21, 22, 23, 24}},
                                           GridCase{"LowerEdges",
                                                    withPosition(withPosition(defaultScreen(),
                                                                              K::sellPrice, 10),
                                                                 K::adg, 2),
                                                    K::sellPrice,
                                                    5,
                                                    K::adg,
                                                    1,
                                                    {0, 5, 10, 15, 20, 25, 30},
                                                    {1, 2, 3, 4, 5, 6}},
                                           GridCase{"UpperEdges",
                                                    withPosition(defaultScreen(), K::NoDays, 290),
                                                    K::NoDays,
                                                    10,
                                                    K::purchPrice,
                                                    40,
                                                    {250, 260, 270, 280, 290, 300},
                                                    {10, 50, 90, 130}},
                                           GridCase{"StepZeroGivesTheCentreOnce",
                                                    defaultScreen(),
                                                    K::vet,
                                                    0,
                                                    K::fence,
                                                    10000,
                                                    {200},
                                                    {0, 10000, 20000, 30000, 40000}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Targets ---------------------------------------------------------------

namespace {

// A plain scan: whether each position of the input meets the target.
std::vector<bool> meetsByScan(const TInputSet& base, int k, double target, PriceSlide slide) {
    const InputSpec& input = inputSpec(k);
    std::vector<bool> meets;
    const CaseBudget budget(base, slide);
    for (int32_t p = input.min; p <= input.max; ++p)
        meets.push_back(budget.at(k, p).netRet >= target);
    return meets;
}

std::string shown(int k, std::optional<int32_t> position) {
    if (!position) return "not reachable";
    const InputSpec& input = inputSpec(k);
    if (*position == input.min || *position == input.max) return "no limit";
    return editText(input, *position, ".");
}

} // namespace

struct TargetCase {
    const char* name;
    TInputSet base;
    double target;
    double slide;
};

class Targets : public ::testing::TestWithParam<TargetCase> {};

// The interval against a scan of every position: every position in it meets
// the target, the positions just outside it do not, and it holds the case
// (or the nearest position that meets the target); the change leads to the
// nearer end inside the range, or to that nearest position.
TEST_P(Targets, IntervalAgreesWithAScanOfEveryPosition) {
    const TargetCase& c = GetParam();
    for (int k : targetInputs()) {
        const InputSpec& input = inputSpec(k);
        const std::vector<bool> meets = meetsByScan(c.base, k, c.target, {c.slide});
        const TargetRange range = targetRange(c.base, k, c.target, {c.slide});
        const int32_t now = c.base[k];
        EXPECT_EQ(range.meetsNow, meets[now - input.min]) << input.name;
        if (std::find(meets.begin(), meets.end(), true) == meets.end()) {
            EXPECT_FALSE(range.from) << input.name;
            EXPECT_FALSE(range.changeTo) << input.name;
            continue;
        }
        ASSERT_TRUE(range.from && range.to) << input.name;
        for (int32_t p = *range.from; p <= *range.to; ++p)
            EXPECT_TRUE(meets[p - input.min]) << input.name << " " << p;
        if (*range.from > input.min) {
            EXPECT_FALSE(meets[*range.from - 1 - input.min]) << input.name;
        }
        if (*range.to < input.max) {
            EXPECT_FALSE(meets[*range.to + 1 - input.min]) << input.name;
        }
        if (range.meetsNow) {
            EXPECT_TRUE(*range.from <= now && now <= *range.to) << input.name;
        } else {
            // No position nearer than the change's meets the target.
            ASSERT_TRUE(range.changeTo) << input.name;
            const int32_t distance = std::abs(*range.changeTo - now);
            for (int32_t p = std::max(input.min, now - distance + 1);
                 p <= std::min(input.max, now + distance - 1); ++p)
                EXPECT_FALSE(meets[p - input.min]) << input.name << " " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Targets,
    ::testing::Values(
        TargetCase{"DefaultScreen", defaultScreen(), 0, 0},
        TargetCase{"DefaultScreenAt200", defaultScreen(), 200, 0},
        TargetCase{"Loss", withPosition(defaultScreen(), K::sellPrice, 60), 0, 0},
        TargetCase{"LossToMinus20", withPosition(defaultScreen(), K::sellPrice, 60), -20, 0},
        TargetCase{"OneHead", withPosition(defaultScreen(), K::NoHead, 1), 57.0985, 0},
        TargetCase{"Unreachable", defaultScreen(), 1e6, 0},
        TargetCase{"SlideOf10", defaultScreen(), 0, 10},
        TargetCase{"SlideOf50", withPosition(defaultScreen(), K::adg, 40), 20, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// The figures the Default Screen shows at target 0 (checked by a scan).
TEST(Targets, DefaultScreenAtBreakeven) {
    struct Row {
        K input;
        const char* from;
        const char* to;
        const char* change;
    };
    const Row rows[] = {
        {K::purchPrice, "no limit", "1.05", "+$0.15/lb"},
        {K::PurchWt, "no limit", "665", "+315 lb"},
        {K::sellPrice, "0.7", "no limit", "−$0.10/lb"},
        {K::adg, "1.4", "no limit", "−0.6 lb/day"},
        {K::NoDays, "69", "no limit", "−51 days"},
        {K::deathLoss, "no limit", "14.3", "+12.3 pts"},
        {K::pastChg, "no limit", "22.82", "+$13.82/hd/mo"},
        {K::intRate, "no limit", "no limit", ""},
    };
    const TRegionalSettings us = TRegionalSettings::usEnglish();
    for (const Row& row : rows) {
        const int k = key(row.input);
        const TargetRange range = targetRange(defaultScreen(), k, 0);
        EXPECT_TRUE(range.meetsNow);
        EXPECT_EQ(shown(k, range.from), row.from) << row.change;
        EXPECT_EQ(shown(k, range.to), row.to) << row.change;
        EXPECT_EQ(range.changeTo ? inputChangeText(inputSpec(k), *range.changeTo - range.now, us)
                                 : "",
                  row.change);
    }
}

// Days on pasture can lose again when the pasture charge and interest
// outrun the gain: the interval then has an upper end too.
TInputSet pastureOutrunsTheGain() {
    TInputSet costly = defaultScreen();
    costly.pastChg = 1500; // $15 a month
    costly.intRate = 1500; // 15 %
    costly.adg = 10;       // 1 lb a day
    costly.sellPrice = 70;
    costly.purchPrice = 60;
    return costly;
}

TEST(Targets, DaysOnPastureCanHaveTwoEnds) {
    const TargetRange range = targetRange(pastureOutrunsTheGain(), key(K::NoDays), 0);
    ASSERT_TRUE(range.from && range.to);
    EXPECT_EQ(*range.from, 61);
    EXPECT_EQ(*range.to, 256);
}

// ---- The price slide ----------------------------------------------------------

// The case itself keeps its figures whatever the slide; a heavier case sells
// for sp - s/100 x (W - W0)/100.
TEST(PriceSlide, MovesThePriceAwayFromTheCasesWeightOnly) {
    const TInputSet base = defaultScreen();
    const TBudgetResults own = computeBudget(base);
    for (double slide : {0.0, 5.0, 50.0}) {
        const CaseBudget budget(base, {slide});
        const TBudgetResults same = budget.at(key(K::sellPrice), base.sellPrice);
        for (int r = 0; r < kResultCount; ++r)
            EXPECT_EQ(same[r], own[r]) << slide << " result " << r;
    }
    const CaseBudget budget(base, {10});
    const TBudgetResults heavier = budget.at(key(K::adg), 30); // 1.0 lb/day more
    TInputSet byHand = withPosition(base, K::adg, 30);
    BudgetValues values = budgetValues(byHand);
    const double weight = salesWeightOf(values);
    values[key(K::sellPrice)] = 0.8 - (10.0 / 100) * ((weight - own.SalesWt) / 100);
    EXPECT_NEAR(values[key(K::sellPrice)], 0.8 - 0.1 * 1.176, 1e-12); // 117.6 lb heavier
    EXPECT_EQ(heavier.netRet, computeBudgetOfValues(values).netRet);
    // Never below 0.
    const CaseBudget steep(withPosition(base, K::sellPrice, 1), {50});
    EXPECT_GE(steep.at(key(K::adg), 50).netRet, -1e9);
    EXPECT_EQ(
        steep.at(key(K::adg), 50).ttlCostGain,
        computeBudget(withPosition(withPosition(base, K::sellPrice, 0), K::adg, 50)).ttlCostGain);
}

// Without a slide the fast path gives computeBudget's doubles bit for bit,
// also for positions outside their ranges (clamped as computeBudget does).
TEST(PriceSlide, NoSlideIsComputeBudgetBitForBit) {
    TInputSet base = defaultScreen();
    base.fence = 5000000;
    for (int k = 0; k < kInputCount; ++k) {
        const CaseBudget budget(base);
        const InputSpec& input = inputSpec(k);
        for (int32_t p : {input.min, input.max, (input.min + input.max) / 2}) {
            const TBudgetResults fast = budget.at(k, p);
            const TBudgetResults full = computeBudget(withPosition(base, input.key, p));
            for (int r = 0; r < kResultCount; ++r)
                EXPECT_EQ(fast[r], full[r]) << input.name << " " << p << " result " << r;
        }
    }
}

// ---- Exact breakevens and gain ----------------------------------------------------

struct BreakevenCase {
    const char* name;
    TInputSet inputs;
};

TInputSet zeroGain() {
    TInputSet inputs = defaultScreen();
    inputs.adg = 1;
    inputs.NoDays = 1;
    return inputs;
}

TInputSet extremeShrink() {
    TInputSet inputs = defaultScreen();
    inputs.PurchShrink = 100;
    inputs.SaleShrink = 100;
    inputs.deathLoss = 400;
    inputs.saleComm = 1000;
    return inputs;
}

class ExactBreakevens : public ::testing::TestWithParam<BreakevenCase> {};

// At the exact breakeven prices the case makes nothing, to within a cent;
// the margin per lb of pay-weight gain times that gain is the net return.
TEST_P(ExactBreakevens, NetReturnIsZeroThere) {
    const TInputSet& inputs = GetParam().inputs;
    const CaseBudget budget(inputs);
    if (const std::optional<double> sell = exactBreakevenSellingPrice(inputs)) {
        EXPECT_NEAR(budget.atPosition(key(K::sellPrice), *sell * 100).netRet, 0, 0.01);
    }
    const double buy = exactBreakevenPurchasePrice(inputs);
    EXPECT_NEAR(budget.atPosition(key(K::purchPrice), buy * 100).netRet, 0, 0.01);

    const TBudgetResults results = computeBudget(inputs);
    if (const std::optional<PayWeightGain> gain = payWeightGain(inputs)) {
        const double pounds = results.SalesWt - inputs.PurchWt;
        EXPECT_NEAR(gain->margin * pounds, results.netRet, 1e-9);
        EXPECT_EQ(gain->margin < 0, results.netRet < 0);
    } else {
        EXPECT_LE(results.SalesWt, inputs.PurchWt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactBreakevens,
    ::testing::Values(
        BreakevenCase{"DefaultScreen", defaultScreen()},
        BreakevenCase{"Loss", withPosition(defaultScreen(), K::sellPrice, 60)},
        BreakevenCase{"LargeProfit", withPosition(defaultScreen(), K::sellPrice, 150)},
        BreakevenCase{"ZeroGain", zeroGain()}, BreakevenCase{"ExtremeShrink", extremeShrink()},
        BreakevenCase{"MarginOnALoss", withPosition(withPosition(defaultScreen(), K::PurchWt, 606),
                                                    K::SaleShrink, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExactBreakevens, DefaultScreenBesideTheMainWindows) {
    const TInputSet inputs = defaultScreen();
    // The main window holds interest at today's price: $106.31 per cwt; the
    // case loses money above $105.79 (the exact breakeven, $105.7946).
    EXPECT_NEAR(perHundredweight(computeBudget(inputs).BreakSP), 106.3139, 1e-4);
    EXPECT_NEAR(perHundredweight(exactBreakevenPurchasePrice(inputs)), 105.7946, 1e-4);
    EXPECT_NEAR(perHundredweight(*exactBreakevenSellingPrice(inputs)), 69.6821, 1e-4);
    // Death loss and commission that take the whole sale value: no price breaks even.
    TInputSet all = defaultScreen();
    all.deathLoss = 1000;
    EXPECT_EQ(exactBreakevenSellingPrice(all), std::nullopt);
    // The margin of the case that showed a profit per lb on a loss.
    const TInputSet misleading =
        withPosition(withPosition(inputs, K::PurchWt, 606), K::SaleShrink, 100);
    ASSERT_LT(computeBudget(misleading).netRet, 0);
    EXPECT_LT(payWeightGain(misleading)->margin, 0);
    EXPECT_EQ(payWeightGain(zeroGain()), std::nullopt);
}

// ---- Lender figures ---------------------------------------------------------

TEST(LenderFigures, DefaultScreen) {
    const TInputSet inputs = defaultScreen();
    const LenderFigures figures = lenderFigures(inputs);
    ASSERT_TRUE(figures.returnOnCost && figures.returnOnCostPerYear);
    EXPECT_NEAR(*figures.returnOnCost, 57.098532 / (315 + 89.061468) * 100, 1e-6);
    EXPECT_NEAR(*figures.returnOnCost, 14.1311, 1e-4);
    EXPECT_NEAR(*figures.returnOnCostPerYear, 42.9822, 1e-4);
    EXPECT_NEAR(figures.capitalBorrowed, 36850.00, 1e-9);
    EXPECT_NEAR(*figures.sellingPriceOverBreakeven, 0.8 - 0.696821, 1e-6);

    TInputSet free{};
    free.NoHead = free.PurchWt = free.NoDays = free.adg = 1;
    EXPECT_FALSE(lenderFigures(free).returnOnCost); // no cost at all
}

// A record another program wrote outside the ranges is brought into range
// first, as the budget does: 0 head is 1 head, a price of 2.00 is 1.50.
TEST(LenderFigures, RecordsOutsideTheRangesAreClampedFirst) {
    const TInputSet wild =
        withPosition(withPosition(defaultScreen(), K::NoHead, 0), K::sellPrice, 200);
    const TInputSet clamped =
        withPosition(withPosition(defaultScreen(), K::NoHead, 1), K::sellPrice, 150);
    const LenderFigures a = lenderFigures(wild);
    const LenderFigures b = lenderFigures(clamped);
    EXPECT_EQ(a.capitalBorrowed, b.capitalBorrowed);
    EXPECT_EQ(a.capitalBorrowed, 368.5);
    EXPECT_EQ(*a.sellingPriceOverBreakeven, *b.sellingPriceOverBreakeven);
    EXPECT_EQ(*a.returnOnCost, *b.returnOnCost);
}

// ---- Chart crossings ------------------------------------------------------------

// Every crossing lies between two neighbouring positions of opposite sign
// and is zero to within a cent there; as many crossings as sign changes.
TEST(Crossings, OneForEachSignChangeAndZeroThere) {
    const TInputSet costly = pastureOutrunsTheGain();
    const struct {
        TInputSet base;
        K input;
        double slide;
    } cases[] = {{defaultScreen(), K::sellPrice, 0},
                 {defaultScreen(), K::purchPrice, 0},
                 {defaultScreen(), K::adg, 0},
                 {defaultScreen(), K::NoDays, 0},
                 {costly, K::NoDays, 0},
                 {defaultScreen(), K::deathLoss, 0},
                 {defaultScreen(), K::adg, 20},
                 {defaultScreen(), K::fence, 0}};
    for (const auto& c : cases) {
        const int k = key(c.input);
        const InputSpec& input = inputSpec(k);
        const CaseBudget budget(c.base, {c.slide});
        int changes = 0;
        for (int32_t p = input.min; p < input.max; ++p)
            changes += (budget.at(k, p).netRet < 0) != (budget.at(k, p + 1).netRet < 0);
        const std::vector<double> crossings =
            breakevenCrossings(c.base, k, input.min, input.max, {c.slide});
        EXPECT_EQ(static_cast<int>(crossings.size()), changes) << input.name;
        for (double x : crossings)
            EXPECT_NEAR(budget.atPosition(k, x).netRet, 0, 0.01) << input.name << " at " << x;
    }
    // The costly case loses again after its best days: two crossings.
    EXPECT_EQ(breakevenCrossings(costly, key(K::NoDays), 1, 300).size(), 2u);
    // The purchase price of the Default Screen breaks even at $1.0579/lb,
    // not at the first position past it.
    const auto buy = breakevenCrossings(defaultScreen(), key(K::purchPrice), 0, 150);
    ASSERT_EQ(buy.size(), 1u);
    EXPECT_NEAR(buy[0], 105.7946, 1e-4);
}

// ---- Texts -----------------------------------------------------------------------

TEST(InputTexts, ValuesWithUnitsAndChanges) {
    const TRegionalSettings us = TRegionalSettings::usEnglish();
    EXPECT_EQ(inputValueText(inputSpec(K::sellPrice), 0.8, 0, us), "$0.80/lb");
    EXPECT_EQ(inputValueText(inputSpec(K::sellPrice), 0.69748, 1, us), "$0.697/lb");
    EXPECT_EQ(inputValueText(inputSpec(K::adg), 2, 0, us), "2.0 lb/day");
    EXPECT_EQ(inputValueText(inputSpec(K::adg), 1.1234, 1, us), "1.12 lb/day");
    EXPECT_EQ(inputValueText(inputSpec(K::NoDays), 120, 0, us), "120 days");
    EXPECT_EQ(inputValueText(inputSpec(K::PurchShrink), 2.5, 0, us), "2.5 %");
    EXPECT_EQ(inputChangeText(inputSpec(K::deathLoss), 123, us), "+12.3 pts");
    EXPECT_EQ(inputChangeText(inputSpec(K::purchPrice), -10, us), "−$0.10/lb");
    const TRegionalSettings de = regionalSettingsOf("de_DE.UTF-8");
    EXPECT_EQ(inputValueText(inputSpec(K::sellPrice), 0.8, 0, de), "0,80 €/lb");
}
