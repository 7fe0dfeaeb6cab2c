// What-if analysis of one case: a two-way grid of results around the case,
// the positions an input needs for a target net return, and the figures
// producers quote per hundredweight. Plain functions over a TInputSet; every
// figure comes from computeBudget.
#pragma once

#include "budget.h"
#include "inputset.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace herdcalc {

// Cells on each side of the centre: a grid is 9 x 9 at most.
constexpr int kWhatIfReach = 4;

// Positions centre + k x step for k from -4 to 4 that lie within the input's
// range, in increasing k.
std::vector<int32_t> whatIfPositions(int inputKey, int32_t centre, int32_t step);

struct WhatIfGrid {
    int rowInput = 0;
    int columnInput = 0;
    int measure = 0; // a result index
    std::vector<int32_t> rowPositions;
    std::vector<int32_t> columnPositions;
    std::vector<TBudgetResults> cells; // row by row

    const TBudgetResults& cell(size_t row, size_t column) const {
        return cells[row * columnPositions.size() + column];
    }
    double value(size_t row, size_t column) const { return cell(row, column)[measure]; }
};

// The case with the row input set to each row position and then the column
// input to each column position (the column wins when both are one input).
WhatIfGrid whatIfGrid(const TInputSet& base, int rowInput, int32_t rowStep, int columnInput,
                      int32_t columnStep, int measure);

// The budget of a case with one input moved, the other inputs' values taken
// once: bit for bit computeBudget of that case, several times faster.
class OneInputBudget {
public:
    OneInputBudget(const TInputSet& base, int inputKey);
    // position lies within the input's range.
    TBudgetResults at(int32_t position);

private:
    const InputSpec& m_input;
    BudgetValues m_values;
};

// A step of a few positions that moves the input by an amount a user would
// try first (5 cents of price, 0.1 lb of gain, 10 days, ...).
int32_t defaultWhatIfStep(int inputKey);

// The position of the input, all others held, whose net return per head is
// at least the target and that lies nearest to the current position (ties
// to the lower), over the input's whole range; none when no position meets
// the target.
std::optional<int32_t> neededPosition(const TInputSet& base, int inputKey, double targetNetReturn);

// The inputs the targets table lists, in its order.
const std::vector<int>& targetInputs();

// Value of gain per lb: (SalesWt x sellPrice - PurchWt x purchPrice) /
// (SalesWt - PurchWt); none when the cattle do not gain (SalesWt <= PurchWt).
std::optional<double> valueOfGain(const TInputSet& inputs, const TBudgetResults& results);

// The figures a lender asks for beside the budget.
struct LenderFigures {
    std::optional<double> returnOnCost; // net return / total cost per head, in %; none at no cost
    double capitalPerHerd;              // total cost per head x number of head
    double sellingPriceMargin;          // selling price - breakeven selling price, $ per lb
};
LenderFigures lenderFigures(const TInputSet& inputs, const TBudgetResults& results);

// A price per lb as a price per hundredweight.
inline double perHundredweight(double perPound) {
    return perPound * 100;
}

} // namespace herdcalc
