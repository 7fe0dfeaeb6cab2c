// The pasturing budget: ten results per head and for the herd, computed from
// the 22 input positions in IEEE double arithmetic.
#pragma once

#include "inputset.h"
#include "resulttext.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace herdcalc {

constexpr int kResultCount = 10;

// The results in screen order: left column top to bottom, then the right.
struct TBudgetResults {
    double SalesWt = 0;
    double oppCost = 0;
    double costLbGain = 0;
    double ttlCostGain = 0;
    double ttlCostPGain = 0;
    double CostGainDay = 0;
    double BreakPP = 0;
    double BreakSP = 0;
    double netRet = 0;
    double ttlNetRet = 0;

    double operator[](int resultIndex) const;
};

enum class ResultText { Number, Money };

struct ResultSpec {
    std::string_view name;         // value label is name + "Label"
    std::string_view captionLabel; // object name of the caption label
    std::string_view caption;
    ResultText text;
    std::string_view unit;
    double lowest; // over every input set within the ranges
    double highest;
    uint32_t lowestCorner; // where it is lowest: bit i set for input i at its maximum
    uint32_t highestCorner;
};

// The input set at a corner of the ranges: input i at its maximum where bit
// i is set, else at its minimum.
TInputSet cornerOfRanges(uint32_t corner, Ranges ranges = Ranges::Designed);

// In screen order, the order of TBudgetResults.
const std::array<ResultSpec, kResultCount>& resultTable();

// The lowest and highest value a result takes over the ranges in force, and
// the corners of the ranges where it does.
struct ResultExtremes {
    double lowest;
    double highest;
    uint32_t lowestCorner;
    uint32_t highestCorner;
};
ResultExtremes resultExtremes(int resultIndex, Ranges ranges);

// The label text of result resultIndex: the sales weight as whole pounds
// ("%4.0n"), the others as money ("%5.2m").
std::string resultText(const TBudgetResults& results, int resultIndex,
                       const TRegionalSettings& regional);
// The same for any value of that result.
std::string resultValueText(int resultIndex, double value, const TRegionalSettings& regional);

// Pure and deterministic. Positions outside the ranges in force are first
// brought into them, so no division can meet zero.
TBudgetResults computeBudget(const TInputSet& inputs, Ranges ranges = Ranges::Designed);

// The calculation values of the 22 inputs in key order, after the range rule.
using BudgetValues = std::array<double, kInputCount>;
BudgetValues budgetValues(const TInputSet& inputs, Ranges ranges = Ranges::Designed);

// computeBudget in two steps: a scan that moves one input takes the other
// values once (the same operations, so the same doubles bit for bit).
TBudgetResults computeBudgetOfValues(const BudgetValues& values);
// Its net return per head alone, by the same operations (the same double).
double netReturnOfValues(const BudgetValues& values);
// Two of its steps on their own: the sales weight, and the amount the
// interest is charged on (the purchase value, transport to pasture, tax,
// vet, salt, misc, the herd totals but depreciation per head and the
// pasture charge for the stay).
double salesWeightOf(const BudgetValues& values);
double interestBaseOf(const BudgetValues& values);

} // namespace herdcalc
