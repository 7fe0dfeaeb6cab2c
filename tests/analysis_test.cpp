#include "analysis.h"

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

// The nearest position that reaches the target, against a plain scan of the
// whole range.
TEST(Targets, NeededPositionIsTheNearestThatReachesTheTarget) {
    const TInputSet cases[] = {defaultScreen(), withPosition(defaultScreen(), K::sellPrice, 60),
                               withPosition(defaultScreen(), K::NoHead, 1)};
    for (const TInputSet& base : cases) {
        for (int k : targetInputs()) {
            for (double target : {0.0, 57.0985, -20.0, 150.0, 1e6}) {
                const InputSpec& input = inputSpec(k);
                std::optional<int32_t> expected;
                for (int32_t p = input.min; p <= input.max; ++p) {
                    if (computeBudget(withPosition(base, input.key, p)).netRet < target) continue;
                    if (!expected || std::abs(p - base[k]) < std::abs(*expected - base[k]))
                        expected = p;
                }
                EXPECT_EQ(neededPosition(base, k, target), expected)
                    << input.name << " target " << target;
            }
        }
    }
}

TEST(Targets, BreakevenSellingPriceOfALoss) {
    // At 60 cents the case loses; the needed price is the first that does not.
    const TInputSet loss = withPosition(defaultScreen(), K::sellPrice, 60);
    const auto needed = neededPosition(loss, key(K::sellPrice), 0);
    ASSERT_TRUE(needed);
    EXPECT_GE(computeBudget(withPosition(loss, K::sellPrice, *needed)).netRet, 0);
    EXPECT_LT(computeBudget(withPosition(loss, K::sellPrice, *needed - 1)).netRet, 0);
    // A case that already reaches the target needs no change.
    EXPECT_EQ(neededPosition(defaultScreen(), key(K::sellPrice), 0), 80);
    EXPECT_EQ(neededPosition(defaultScreen(), key(K::sellPrice), 1e6), std::nullopt);
}

TEST(ValueOfGain, DefaultScreenAndNoGain) {
    const TInputSet inputs = defaultScreen();
    const TBudgetResults results = computeBudget(inputs);
    const auto value = valueOfGain(inputs, results);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, ((576.45 * 0.8) - (350 * 0.9)) / (576.45 - 350.0));
    EXPECT_NEAR(*value, 0.645440, 1e-6);
    EXPECT_EQ(perHundredweight(0.8), 80.0);

    TInputSet heavy = withPosition(withPosition(inputs, K::PurchWt, 1000), K::NoDays, 1);
    EXPECT_EQ(valueOfGain(heavy, computeBudget(heavy)), std::nullopt);
}

// The fast path of the scans gives computeBudget's doubles bit for bit.
TEST(OneInputBudget, SameDoublesAsComputeBudget) {
    TInputSet base = defaultScreen();
    base.fence = 5000000; // out of range: clamped as computeBudget clamps
    for (int k = 0; k < kInputCount; ++k) {
        OneInputBudget budget(base, k);
        const InputSpec& input = inputSpec(k);
        for (int32_t p : {input.min, input.max, (input.min + input.max) / 2}) {
            const TBudgetResults fast = budget.at(p);
            const TBudgetResults full = computeBudget(withPosition(base, input.key, p));
            for (int r = 0; r < kResultCount; ++r)
                EXPECT_EQ(fast[r], full[r]) << input.name << " " << p << " result " << r;
        }
    }
}

TEST(LenderFigures, DefaultScreen) {
    const TInputSet inputs = defaultScreen();
    const TBudgetResults results = computeBudget(inputs);
    const LenderFigures figures = lenderFigures(inputs, results);
    ASSERT_TRUE(figures.returnOnCost);
    EXPECT_EQ(*figures.returnOnCost, (results.netRet / results.ttlCostPGain) * 100);
    EXPECT_NEAR(*figures.returnOnCost, 14.412035, 1e-6);
    EXPECT_EQ(figures.capitalPerHerd, results.ttlCostPGain * 100);
    EXPECT_EQ(figures.sellingPriceMargin, 0.8 - results.BreakPP);

    TInputSet free{};
    free.NoHead = free.PurchWt = free.NoDays = free.adg = 1;
    EXPECT_FALSE(lenderFigures(free, computeBudget(free)).returnOnCost); // no cost at all
}
