/*
 * Runs the budget calculation on fixed sets of input positions and checks the numbers and the
 * texts made from them. The path is a TInputSet through computeBudget to a TBudgetResults, which
 * resultText turns into display text under given regional settings. The later tests check the
 * result extremes against a search over the corners of the input ranges, and the budget lines in
 * whole cents against the net return. The tests share no changing state, so they can run in any
 * order.
 */
#include "budget.h"
#include "budgetlines.h"
#include "resulttext.h"
#include "spring2026.h"

#include <bit>
#include <gtest/gtest.h>

#include <cmath>

using namespace herdcalc;

namespace {

// The base is taken by value, so the caller's set stays as it was. When a key is listed twice, the
// later value wins.
TInputSet with(std::initializer_list<std::pair<InputKey, int32_t>> changes,
               TInputSet base = defaultScreen()) {
    for (auto [key, value] : changes)
        base[key] = value;
    return base;
}

// The keys not listed start at the zero of an empty TInputSet. computeBudget still brings them
// into range, so a zero here means the position before clamping.
TInputSet allZeroBut(std::initializer_list<std::pair<InputKey, int32_t>> changes) {
    return with(changes, TInputSet{});
}

std::vector<std::string> texts(const TBudgetResults& r,
                               const TRegionalSettings& rs = TRegionalSettings::usEnglish()) {
    std::vector<std::string> out;
    for (int i = 0; i < kResultCount; ++i)
        out.push_back(resultText(r, i, rs));
    return out;
}

} // namespace

// Both vectors need kResultCount entries: the values are read by index up to that count, and the
// texts are compared as a whole.
struct BudgetCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and use only
    // letters, digits and underscores.
    const char* name;
    TInputSet inputs;
    std::vector<double> values; // screen order; NaN where the example gives none
    std::vector<std::string> texts;
};

class Budget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(Budget, ValuesAndTexts) {
    const auto& c = GetParam();
    const TBudgetResults r = computeBudget(c.inputs);
    // A NaN entry skips only the number. The text of that result is still compared below, so a
    // case with no numbers at all, such as Largest, is checked by its texts.
    for (int i = 0; i < kResultCount; ++i)
        if (!std::isnan(c.values[i])) {
            // The expected numbers are written to six decimals, so the tolerance is half a unit of
            // the sixth.
            EXPECT_NEAR(r[i], c.values[i], 5e-7) << resultTable()[i].name;
        }
    EXPECT_EQ(texts(r), c.texts);
}

// NaN is unequal even to itself, so this mark can only be found with std::isnan, not with ==.
const double kNone = std::nan("");
using K = InputKey;

// Two cases can be followed by hand, as adg counts tenths of a pound. ExactHalves: 1 + 2 * 1.0 = 3
// lb, and $0.25 of cost over 2 lb of gain is exactly 0.125, shown as $0.13 because halves round
// away from zero. LargestProfit: 1000 + 300 * 5.0 = 2500 lb at $1.50 is $3,750 a head and
// $3,750,000 for 1000 head.
INSTANTIATE_TEST_SUITE_P(
    Examples, Budget,
    ::testing::Values(
        BudgetCase{"DefaultScreen",
                   defaultScreen(),
                   {576.45, 12.115068, 0.371089, 89.061468, 396.186468, 0.742179, 0.700948,
                    1.063139, 57.098532, 5709.853151},
                   {" 576", "$12.12", "$0.37", "$89.06", "$396.19", "$0.74", "$0.70", "$1.06",
                    "$57.10", "$5,709.85"}},
        BudgetCase{"Loss",
                   with({{K::sellPrice, 60}}),
                   {576.45, kNone, 0.351874, 84.449868, 391.574868, 0.703749, 0.692948, 0.746915,
                    -53.579868, -5357.986849},
                   {" 576", "$12.12", "$0.35", "$84.45", "$391.57", "$0.70", "$0.69", "$0.75",
                    "($53.58)", "($5,357.99)"}},
        BudgetCase{"LargerHerd",
                   with({{K::NoHead, 1000},
                         {K::PurchWt, 600},
                         {K::NoDays, 200},
                         {K::adg, 30},
                         {K::sellPrice, 70}}),
                   {1173, 33.835616, 0.248633, 149.179616, 675.679616, 0.745898, 0.587536,
                    1.119867, 131.920384, 131920.383562},
                   {"1,173", "$33.84", "$0.25", "$149.18", "$675.68", "$0.75", "$0.59", "$1.12",
                    "$131.92", "$131,920.38"}},
        BudgetCase{"ExactHalves",
                   allZeroBut({{K::NoHead, 1}, {K::PurchWt, 1}, {K::NoDays, 2}, {K::adg, 10},
                               {K::tax, 25}}),
                   {3, 0, 0.125, 0.25, 0.25, 0.125, 0.083333, -0.25, -0.25, -0.25},
                   {"   3", "$0.00", "$0.13", "$0.25", "$0.25", "$0.13", "$0.08", "($0.25)",
                    "($0.25)", "($0.25)"}},
        BudgetCase{"Smallest",
                   allZeroBut({{K::NoHead, 1}, {K::PurchWt, 1}, {K::NoDays, 1}, {K::adg, 1}}),
                   {1.1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   {"   1", "$0.00", "$0.00", "$0.00", "$0.00", "$0.00", "$0.00", "$0.00",
                    "$0.00", "$0.00"}},
        BudgetCase{"Largest",
                   [] {
                       TInputSet s;
                       for (int i = 0; i < kInputCount; ++i) s[i] = inputSpec(i).max;
                       return s;
                   }(),
                   std::vector<double>(kResultCount, kNone),
                   {"2,250", "$350.14", "$3.15", "$4,722.64", "$6,072.64", "$15.74", "$2.77",
                    "($1.35)", "($2,847.64)", "($2,847,636.94)"}},
        BudgetCase{"LargestProfit",
                   allZeroBut({{K::NoHead, 1000}, {K::PurchWt, 1000}, {K::NoDays, 300},
                               {K::adg, 50}, {K::sellPrice, 150}}),
                   {2500, 0, 0, 0, 0, 0, 0, 3.75, 3750, 3750000},
                   {"2,500", "$0.00", "$0.00", "$0.00", "$0.00", "$0.00", "$0.00", "$3.75",
                    "$3,750.00", "$3,750,000.00"}}),
    [](const auto& info) { return std::string(info.param.name); });

// 350 + 1 * 0.5 is 350.5, which a double holds exactly, so it can be compared with EXPECT_EQ.
// Rounding halves to even would give 350, not 351. The width of 4 is a minimum: " 351" is padded
// to it, while 999.5 becomes "1,000" and keeps all five characters.
TEST(Budget, SalesWeightHalvesRoundAwayFromZero) {
    const auto rs = TRegionalSettings::usEnglish();
    const auto base = allZeroBut({{K::NoHead, 1}, {K::PurchWt, 350}, {K::NoDays, 1}, {K::adg, 5}});
    EXPECT_EQ(computeBudget(base).SalesWt, 350.5);
    EXPECT_EQ(numberText(computeBudget(base).SalesWt, 4, 0, rs), " 351");
    EXPECT_EQ(numberText(computeBudget(with({{K::PurchWt, 999}}, base)).SalesWt, 4, 0, rs),
              "1,000");
}

// Form 3 puts the symbol after the amount with a space, and form 8 does the same behind a leading
// minus, in place of the parentheses of the US texts. The sales weight carries no currency symbol.
TEST(Budget, EuroSettings) {
    TRegionalSettings euro = TRegionalSettings::usEnglish();
    euro.currencySymbol = "€";
    euro.positiveMoneyForm = 3;
    euro.negativeMoneyForm = 8;
    euro.thousandsSeparator = ".";
    euro.decimalSeparator = ",";
    EXPECT_EQ(texts(computeBudget(defaultScreen()), euro),
              (std::vector<std::string>{" 576", "12,12 €", "0,37 €", "89,06 €", "396,19 €",
                                        "0,74 €", "0,70 €", "1,06 €", "57,10 €", "5.709,85 €"}));
    // Entries 8 and 9 are the net return per head and for the herd, the two results that turn
    // negative at this selling price.
    const auto loss = texts(computeBudget(with({{K::sellPrice, 60}})), euro);
    EXPECT_EQ(loss[8], "-53,58 €");
    EXPECT_EQ(loss[9], "-5.357,99 €");
}

TEST(Budget, PositionsOutsideTheirRangesAreClampedFirst) {
    TInputSet wild;
    for (int i = 0; i < kInputCount; ++i)
        wild[i] = (i % 2) ? INT32_MIN : INT32_MAX;
    const TBudgetResults r = computeBudget(wild);
    for (int i = 0; i < kResultCount; ++i)
        EXPECT_TRUE(std::isfinite(r[i]));
    // An empty set gives the same 1.1 lb as the Smallest case, where four inputs are 1: 1 + 1 *
    // 0.1.
    const TBudgetResults zeros = computeBudget(TInputSet{});
    EXPECT_EQ(zeros.SalesWt, 1.1);
}

namespace herdcalc {

// The lowest and highest value of each result in the tables are those of a
// search over every corner of the inputs' ranges (2^22 input sets, visited
// in Gray code order so that one value changes at a time), and the tables'
// corners give them: under the designed ranges and under today's.
class ResultExtremesOf : public ::testing::TestWithParam<Ranges> {};

TEST_P(ResultExtremesOf, TheCornersOfTheRanges) {
    const Ranges ranges = GetParam();
    std::array<double, kResultCount> lowest, highest;
    // Start values far outside the results, so that the first corner replaces both.
    lowest.fill(1e300);
    highest.fill(-1e300);
    // Corner 0 has no bit set, which puts every input at its minimum; a set bit stands for the
    // maximum. From here on the values are carried from step to step, so the steps must run in
    // order with none left out.
    BudgetValues values = budgetValues(cornerOfRanges(0, ranges), ranges);
    for (uint32_t step = 0; step < (1u << kInputCount); ++step) {
        if (step > 0) {
            // Going from step - 1 to step changes one bit of the Gray code, the one at the lowest
            // set bit of step. For step 6 (binary 110) that is bit 1: the code goes from 111 to
            // 101, so input 1 returns to its minimum. Step 0 is kept out because it has no set bit
            // and would give index 32.
            const int flipped = std::countr_zero(step);
            const uint32_t corner = step ^ (step >> 1);
            const InputSpec& input = inputSpec(flipped, ranges);
            values[flipped] =
                calculationValue(input, (corner >> flipped) & 1 ? input.max : input.min);
        }
        // Works on values already converted by calculationValue, so a step converts one input
        // instead of the whole set.
        const TBudgetResults results = computeBudgetOfValues(values);
        for (int r = 0; r < kResultCount; ++r) {
            lowest[r] = std::min(lowest[r], results[r]);
            highest[r] = std::max(highest[r], results[r]);
        }
    }
    for (int r = 0; r < kResultCount; ++r) {
        const ResultExtremes extremes = resultExtremes(r, ranges);
        const std::string_view name = resultTable()[r].name;
        // The extremes may differ from the search by rounding, but the corners named for them must
        // give the searched value exactly when run through computeBudget. That also ties the path
        // from positions to the path from converted values.
        EXPECT_NEAR(extremes.lowest, lowest[r], 1e-6) << name;
        EXPECT_NEAR(extremes.highest, highest[r], 1e-6) << name;
        EXPECT_EQ(computeBudget(cornerOfRanges(extremes.lowestCorner, ranges), ranges)[r],
                  lowest[r])
            << name;
        EXPECT_EQ(computeBudget(cornerOfRanges(extremes.highestCorner, ranges), ranges)[r],
                  highest[r])
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ResultExtremesOf,
                         ::testing::Values(Ranges::Designed, Ranges::Today));

// A 2026 case: 120 head of 550 lb at $3.65/lb, sold at $3.20/lb after 150
// days, vet $25/hd, hired labor $12,000. Under today's ranges every
// position is taken as it stands; under the designed ones the budget brings
// it into range first.
TEST(Budget, ACaseOfTodaysMarkets) {
    const TInputSet positions = kSpring2026;
    const TRegionalSettings us = TRegionalSettings::usEnglish();
    const TBudgetResults today = computeBudget(positions, Ranges::Today);
    EXPECT_EQ(resultText(today, 0, us), " 833");
    EXPECT_EQ(resultText(today, 6, us), "$3.16"); // breakeven selling price
    EXPECT_EQ(resultText(today, 7, us), "$3.71"); // breakeven purchase price
    EXPECT_EQ(resultText(today, 8, us), "$33.56");
    // The herd figure comes from the unrounded return per head: $4,027.04 / 120 is 33.5587, shown
    // as $33.56, whereas 120 * 33.56 would be $4,027.20.
    EXPECT_EQ(resultText(today, 9, us), "$4,027.04");
    EXPECT_EQ(clampedToRanges(positions, Ranges::Today), positions);
    // Clamping beforehand changes nothing, since the budget does it itself. The next check makes
    // sure that the designed ranges really alter this case.
    EXPECT_EQ(computeBudget(positions).netRet, computeBudget(clampedToRanges(positions)).netRet);
    EXPECT_NE(computeBudget(positions).netRet, today.netRet);
}

} // namespace herdcalc

namespace herdcalc {

// The budget as a banker reads it adds up to the cent: the sale value less
// the cattle and each cost of the gain is the net return, for the Default
// Screen, the 2026 case and a spread of cases over the ranges; every line
// stays within a cent of its exact amount.
TEST(BudgetLines, AddUpToTheNetReturnToTheCent) {
    // Costs are negative cents, so that a plain sum of the lines gives the net return.
    const BudgetLines kansas = budgetLines(kSpring2026, Ranges::Today);
    EXPECT_EQ(kansas.netReturnCents, 3356); // $33.56, as the main window shows
    EXPECT_EQ(kansas.cents[int(BudgetItem::CattleCost)], -200750); // 550 lb at $3.65
    EXPECT_EQ(kansas.cents[int(BudgetItem::Vet)], -2500);
    // Hired labor $12,000 and the herd's other costs over 120 head.
    EXPECT_EQ(kansas.cents[int(BudgetItem::HerdCosts)],
              -std::llround((2500.00 + 3000.00 + 12000.00 + 4000.00) / 120 * 100));
    uint64_t seed = 12345;
    // The fixed seed gives the same cases on each run. The unsigned multiplication wraps by
    // definition, and the shift drops the low bits, which repeat soonest in such a generator. Both
    // ends are included; hi must not be below lo, and hi - lo + 1 must fit in an int.
    const auto next = [&seed](int32_t lo, int32_t hi) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + static_cast<int32_t>((seed >> 33) % static_cast<uint64_t>(hi - lo + 1));
    };
    std::vector<std::pair<TInputSet, Ranges>> cases{{defaultScreen(), Ranges::Designed},
                                                    {kSpring2026, Ranges::Today}};
    for (int k = 0; k < 2000; ++k) {
        const Ranges ranges = k % 2 ? Ranges::Today : Ranges::Designed;
        TInputSet inputs;
        for (int i = 0; i < kInputCount; ++i)
            inputs[i] = next(inputSpec(i, ranges).min, inputSpec(i, ranges).max);
        cases.emplace_back(inputs, ranges);
    }
    for (const auto& [inputs, ranges] : cases) {
        const BudgetLines lines = budgetLines(inputs, ranges);
        int64_t sum = 0;
        double exact = 0;
        for (int i = 0; i < kBudgetItemCount; ++i) {
            sum += lines.cents[i];
            exact += lines.exact[i];
            // The limit is a whole cent, not half, because lines rounded one by one need not add
            // up. Three amounts of 0.4 cents each round to 0, but their sum of 1.2 rounds to 1, so
            // one line has to take that cent and is then off by 0.6.
            EXPECT_LE(std::fabs(lines.exact[i] * 100 - static_cast<double>(lines.cents[i])), 1.0);
        }
        EXPECT_EQ(sum, lines.netReturnCents);
        EXPECT_EQ(lines.netReturn, computeBudget(inputs, ranges).netRet);
        // Adding the lines in floating point leaves a small error that grows with the amounts, so
        // the tolerance grows with the net return.
        EXPECT_NEAR(exact, lines.netReturn, 1e-6 * (1 + std::fabs(lines.netReturn)));
        // The total is rounded from the exact net return, and the lines have to fit it, not the
        // other way round.
        EXPECT_EQ(lines.netReturnCents, std::llround(lines.netReturn * 100));
    }
}

} // namespace herdcalc
