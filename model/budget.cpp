// Built with -ffp-contract=off and SSE arithmetic: every operation below is
// rounded to double on its own, in exactly the order written.
#include "budget.h"

namespace herdcalc {

namespace {

// clang-format off
// The last four columns: the lowest and the highest value the result takes
// over the inputs' ranges, and the corners of the ranges where it does (bit
// i set: input i at its maximum, else at its minimum). Every result is
// monotone or linear-fractional in each input, so a search over the corners
// finds them; the widest figure a result label must show lies among their
// texts.
const std::array<ResultSpec, kResultCount> kResults = {{
    {"SalesWt",      "Label24", "Computed sales wt  (per head with shrink)", ResultText::Number, "lb per head",        0.99,          2500, 0x000108, 0x000062},
    {"oppCost",      "Label25", "Interest charge per head",                  ResultText::Money, "$ per head",          0,             5276.707397, 0x000000, 0x1B7C36},
    {"costLbGain",   "Label26", "Cost per pound of gain",                    ResultText::Money, "$ per lb",            0,             417891.076320, 0x000000, 0x3FFE96},
    {"ttlCostGain",  "Label27", "Gain cost /hd (excluding purchase price)",  ResultText::Money, "$ per head",          0,             50021.667397, 0x000000, 0x3FFEF6},
    {"ttlCostPGain", "Label28", "Total cost/hd (incl. purchase price)",      ResultText::Money, "$ per head",          0,             51521.667397, 0x000000, 0x3FFEF6},
    {"CostGainDay",  "Label29", "Cost of gain per day on pasture",           ResultText::Money, "$ per head per day",  0,             41797.192632, 0x000000, 0x3FFED6},
    {"BreakPP",      "Label30", "Breakeven sell price at purchase price",    ResultText::Money, "$ per lb",            0,             40546.722259, 0x000000, 0x3FFF9C},
    {"BreakSP",      "Label31", "Breakeven purchase price at selling price", ResultText::Money, "$ per lb",            -45875.488630, 2251.5, 0x3FFEF4, 0x000260},
    {"netRet",       "Label32", "Net return (loss) per head",                ResultText::Money, "$ per head",          -47771.667397, 3750, 0x3FFEF6, 0x000262},
    {"ttlNetRet",    "Label33", "Total net return (loss) ",                  ResultText::Money, "$",                   -2885136.941370, 3750000, 0x3FFEF7, 0x000263},
}};
// The same four columns over today's market ranges, by the same search.
constexpr std::array<ResultExtremes, kResultCount> kTodaysExtremes = {{
    {0.99,             3325,          0x00018C, 0x000063},
    {0,                9007074.991,   0x000000, 0x1B7E36},
    {0,                400441896.581489, 0x000000, 0x3FFE96},
    {0,                49052733.284333, 0x000000, 0x3FFEF6},
    {0,                49067733.284333, 0x000000, 0x3FFEF6},
    {0,                40044243.558149, 0x000000, 0x3FFED6},
    {0,                40432017.300607, 0x000000, 0x3FFF9C},
    {-49013487.284333, 18260,         0x3FFEF4, 0x000264},
    {-49034483.284333, 33250,         0x3FFEF6, 0x000262},
    {-3497333333.284334, 3325000000,  0x3FFEF7, 0x000263},
}};
// clang-format on

constexpr std::array<double TBudgetResults::*, kResultCount> kFields = {
    &TBudgetResults::SalesWt,     &TBudgetResults::oppCost,      &TBudgetResults::costLbGain,
    &TBudgetResults::ttlCostGain, &TBudgetResults::ttlCostPGain, &TBudgetResults::CostGainDay,
    &TBudgetResults::BreakPP,     &TBudgetResults::BreakSP,      &TBudgetResults::netRet,
    &TBudgetResults::ttlNetRet,
};

} // namespace

// kFields, kResults and kTodaysExtremes share one index order, so a result added or moved in one
// has to move in the others. The checked at() throws std::out_of_range for an index outside 0 to
// 9, a negative one included.
double TBudgetResults::operator[](int resultIndex) const {
    return this->*kFields.at(resultIndex);
}

const std::array<ResultSpec, kResultCount>& resultTable() {
    return kResults;
}

// Looks the extremes up instead of searching for them, so a changed formula or input range leaves
// the stored tables stale until the corner search is run again.
ResultExtremes resultExtremes(int resultIndex, Ranges ranges) {
    if (ranges == Ranges::Today) return kTodaysExtremes.at(resultIndex);
    const ResultSpec& result = kResults.at(resultIndex);
    return {result.lowest, result.highest, result.lowestCorner, result.highestCorner};
}

std::string resultText(const TBudgetResults& results, int resultIndex,
                       const TRegionalSettings& regional) {
    return resultValueText(resultIndex, results[resultIndex], regional);
}

std::string resultValueText(int resultIndex, double value, const TRegionalSettings& regional) {
    return kResults.at(resultIndex).text == ResultText::Number ? numberText(value, 4, 0, regional)
                                                               : moneyText(value, 5, 2, regional);
}

// The result holds positions, not calculation values, so it can go to computeBudget with the same
// ranges. For SalesWt the lowest corner 0x000108 has bits 3 and 8 set: inputs 3 and 8 take their
// maximum and the others their minimum.
TInputSet cornerOfRanges(uint32_t corner, Ranges ranges) {
    TInputSet set;
    for (int i = 0; i < kInputCount; ++i)
        set[i] = (corner >> i) & 1 ? inputSpec(i, ranges).max : inputSpec(i, ranges).min;
    return set;
}

BudgetValues budgetValues(const TInputSet& positions, Ranges ranges) {
    // Clamping comes before conversion, because the divisors NoHead, NoDays, adg and PurchWt must
    // reach the formulas within their ranges. The ranges govern the clamp alone; the conversion
    // takes the input's default spec for either choice.
    const TInputSet in = clampedToRanges(positions, ranges);
    BudgetValues values;
    for (int i = 0; i < kInputCount; ++i)
        values[i] = calculationValue(inputSpec(i), in[i]);
    return values;
}

TBudgetResults computeBudget(const TInputSet& positions, Ranges ranges) {
    return computeBudgetOfValues(budgetValues(positions, ranges));
}

namespace {
double valueOf(const BudgetValues& values, InputKey key) {
    return values[static_cast<int>(key)];
}
} // namespace

// Purchase shrink comes off the purchase weight and sale shrink off the gain alone, not off the
// whole animal. With 500 lb, 3 percent for both shrinks and 2 lb a day for 100 days: 485 + 0.97 *
// 200 = 679 lb. actualInputs solves this formula backwards for adg, so the two have to change
// together.
double salesWeightOf(const BudgetValues& values) {
    auto v = [&values](InputKey key) { return valueOf(values, key); };
    return ((1.0 - v(InputKey::PurchShrink)) * v(InputKey::PurchWt)) +
           ((1.0 - v(InputKey::SaleShrink)) * (v(InputKey::adg) * v(InputKey::NoDays)));
}

double interestBaseOf(const BudgetValues& values) {
    auto v = [&values](InputKey key) { return valueOf(values, key); };
    double base = v(InputKey::PurchWt) * v(InputKey::purchPrice);
    base = base + v(InputKey::transToPast);
    base = base + v(InputKey::tax);
    base = base + v(InputKey::vet);
    base = base + v(InputKey::salt);
    base = base + v(InputKey::misc);
    // The addends stand as fence, labor, fuel here and as fence, fuel, labor in gainCostOf. With
    // rounding after each operation, putting them in one order could change the last bits of the
    // results.
    base = base +
           (((v(InputKey::fence) + v(InputKey::labor)) + v(InputKey::fuel)) / v(InputKey::NoHead));
    base = base + ((v(InputKey::pastChg) / 30.0) * v(InputKey::NoDays));
    return base;
}

namespace {

// Step 3, the gain cost per head, from the sales weight and interest of
// steps 1 and 2.
double gainCostOf(const BudgetValues& values, double salesWt, double oppCost) {
    auto v = [&values](InputKey key) { return valueOf(values, key); };
    double gain = (v(InputKey::pastChg) / 30.0) * v(InputKey::NoDays);
    gain =
        gain +
        ((((v(InputKey::fence) + v(InputKey::fuel)) + v(InputKey::labor)) + v(InputKey::deprec)) /
         v(InputKey::NoHead));
    // Death loss and commission are fractions of the sale value, added first and applied together:
    // 600 dollars at 0.02 and 0.01 gives 18. This makes the gain cost, and so both breakevens,
    // depend on the entered selling price.
    gain = gain +
           ((v(InputKey::sellPrice) * salesWt) * (v(InputKey::deathLoss) + v(InputKey::saleComm)));
    gain = gain + v(InputKey::tax);
    gain = gain + v(InputKey::vet);
    gain = gain + v(InputKey::salt);
    gain = gain + v(InputKey::transToPast);
    gain = gain + v(InputKey::transToSell);
    gain = gain + v(InputKey::misc);
    gain = gain + oppCost;
    return gain;
}

double interestOf(const BudgetValues& values) {
    // Simple interest on the whole base for the whole stay, over a 365-day year: rate 0.10, 73
    // days and a base of 500 give 0.02 * 500 = 10 dollars. actualInputs inverts this to find
    // intRate.
    return ((valueOf(values, InputKey::intRate) * valueOf(values, InputKey::NoDays)) / 365.0) *
           interestBaseOf(values);
}

} // namespace

// Takes the values as given, with no clamp, and divides by NoDays, adg, PurchWt, the sales weight
// and, in the steps it calls, NoHead; so pass values that come from budgetValues. The gain cost
// needs the weight and the interest, and the later figures need the gain cost, which fixes the
// order.
TBudgetResults computeBudgetOfValues(const BudgetValues& values) {
    auto v = [&values](InputKey key) { return valueOf(values, key); };
    const double NoHead = v(InputKey::NoHead);
    const double PurchWt = v(InputKey::PurchWt);
    const double purchPrice = v(InputKey::purchPrice);
    const double PurchShrink = v(InputKey::PurchShrink);
    const double NoDays = v(InputKey::NoDays);
    const double adg = v(InputKey::adg);
    const double sellPrice = v(InputKey::sellPrice);

    TBudgetResults r;
    r.SalesWt = salesWeightOf(values);                        // step 1
    r.oppCost = interestOf(values);                           // step 2
    r.ttlCostGain = gainCostOf(values, r.SalesWt, r.oppCost); // step 3
    r.costLbGain = r.ttlCostGain / (NoDays * adg);
    // PurchShrink lowers the purchase amount here, while BreakPP and netRet below use the full
    // PurchWt * purchPrice.
    r.ttlCostPGain = ((purchPrice * (1.0 - PurchShrink)) * PurchWt) + r.ttlCostGain;
    r.CostGainDay = r.ttlCostGain / NoDays;
    // The gain cost stays as worked out with the entered sellPrice; its commission and death loss
    // are not worked out again for the breakeven price.
    r.BreakPP = (r.ttlCostGain + (PurchWt * purchPrice)) / r.SalesWt;
    r.BreakSP = ((sellPrice * r.SalesWt) - r.ttlCostGain) / PurchWt;
    r.netRet = ((sellPrice * r.SalesWt) - (purchPrice * PurchWt)) - r.ttlCostGain;
    // Uses the unrounded netRet, so the herd figure can differ from the shown figure per head
    // times the head count.
    r.ttlNetRet = r.netRet * NoHead;
    return r;
}

// The last subtraction repeats that of netRet in computeBudgetOfValues and must keep its grouping:
// compareWithPlan starts from one function's figure and steps on with the other's.
double netReturnOfValues(const BudgetValues& values) {
    auto v = [&values](InputKey key) { return valueOf(values, key); };
    const double salesWt = salesWeightOf(values);
    const double gainCost = gainCostOf(values, salesWt, interestOf(values));
    return ((v(InputKey::sellPrice) * salesWt) - (v(InputKey::purchPrice) * v(InputKey::PurchWt))) -
           gainCost;
}

} // namespace herdcalc
