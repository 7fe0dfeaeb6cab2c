// What-if analysis of one case: a two-way grid of results around the case,
// the positions of one input that meet a target net return, the exact
// breakeven prices, gain and lender figures, the breakeven crossings of a
// chart, and the price slide that ties the sale price to the sale weight.
// Plain functions over a TInputSet; every figure comes from the budget's
// own arithmetic.
#pragma once

#include "budget.h"
#include "inputset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace herdcalc {

// ---- The price slide -------------------------------------------------------

// Heavier cattle bring less per pound: the selling price falls by this many
// dollars per hundredweight for each 100 lb of sale weight above the case's
// own (and rises below it). 0 ties nothing.
struct PriceSlide {
    double perCwtPer100Lb = 0;
    bool active() const { return perCwtPer100Lb != 0; }
};
constexpr double kMostPriceSlide = 50;

// The budget of variations of one case: the other inputs' values are taken
// once, and where the sales weight W differs from the case's own W0 the
// selling price is sp - s/100 x (W - W0)/100 per lb (not below 0). Without a
// slide every figure is computeBudget's, bit for bit.
class CaseBudget {
public:
    explicit CaseBudget(const TInputSet& base, PriceSlide slide = {},
                        Ranges ranges = Ranges::Designed);

    // The case with one input at a position of its range.
    TBudgetResults at(int inputKey, int32_t position) const;
    // The case with one input at any value between positions (a position
    // as a real number: 69.4 days, 0.697 x 100 for $0.697/lb).
    TBudgetResults atPosition(int inputKey, double position) const;
    // Any calculation values.
    TBudgetResults of(const BudgetValues& values) const;
    // Their net return per head alone, the same double as of()'s; the values
    // are used in place (and left as they were) instead of copied.
    double netReturnOf(BudgetValues& values) const;
    // The selling price per lb under the slide at a sales weight.
    double slidPrice(const BudgetValues& values, double salesWeight) const;

    const BudgetValues& values() const { return m_values; }
    double salesWeight() const { return m_salesWeight; }

private:
    BudgetValues m_values;
    double m_salesWeight;
    PriceSlide m_slide;
};

// ---- What if ---------------------------------------------------------------

// Cells on each side of the centre: a grid is 9 x 9 at most.
constexpr int kWhatIfReach = 4;

// Positions centre + k x step for k from -4 to 4 that lie within the input's
// range, in increasing k.
std::vector<int32_t> whatIfPositions(int inputKey, int32_t centre, int32_t step,
                                     Ranges ranges = Ranges::Designed);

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
                      int32_t columnStep, int measure, PriceSlide slide = {},
                      Ranges ranges = Ranges::Designed);

// A step of a few positions that moves the input by an amount a user would
// try first (5 cents of price, 0.1 lb of gain, 10 days, ...).
int32_t defaultWhatIfStep(int inputKey);

// ---- Targets ----------------------------------------------------------------

// The inputs the targets table lists, in its order.
const std::vector<int>& targetInputs();

// The positions of one input, all others held, whose net return per head is
// at least the target: the run of such positions around the case (or
// around the nearest position that meets it), found by a scan of the whole
// range.
struct TargetRange {
    int32_t now = 0;
    bool meetsNow = false;
    std::optional<int32_t> from; // none: no position meets the target
    std::optional<int32_t> to;
    // Where the change leads: the nearer end inside the range while the case
    // meets the target (none when both ends are the range's), else the
    // nearest position that meets it.
    std::optional<int32_t> changeTo;
};
TargetRange targetRange(const TInputSet& base, int inputKey, double target, PriceSlide slide = {},
                        Ranges ranges = Ranges::Designed);

// ---- Exact breakevens and gain --------------------------------------------

// The selling price per lb at which the net return per head is zero, all
// else held, with death loss and commission charged at that price; none
// when death loss and commission take the whole sale value.
std::optional<double> exactBreakevenSellingPrice(const TInputSet& inputs,
                                                 Ranges ranges = Ranges::Designed);
// The purchase price per lb at which the net return per head is zero, with
// the interest charged at that price.
double exactBreakevenPurchasePrice(const TInputSet& inputs, Ranges ranges = Ranges::Designed);

// Per lb of pay-weight gain (sales weight - purchase weight): the value
// (W x sp - P x pp) / (W - P), the cost C / (W - P) with C the gain cost,
// and their difference, whose sign is the net return's and which times
// (W - P) is the net return. None when the cattle do not gain (W <= P).
struct PayWeightGain {
    double value = 0;
    double cost = 0;
    double margin = 0;
};
std::optional<PayWeightGain> payWeightGain(const TInputSet& inputs,
                                           Ranges ranges = Ranges::Designed);

// A price per lb as a price per hundredweight.
inline double perHundredweight(double perPound) {
    return perPound * 100;
}

// ---- Lender figures --------------------------------------------------------

struct LenderFigures {
    // Net return over the full cost it is taken from (purchase and gain
    // cost), in % for the days on pasture and per year; none at no cost.
    std::optional<double> returnOnCost;
    std::optional<double> returnOnCostPerYear;
    // The money the interest is charged on, for the whole herd.
    double capitalBorrowed = 0;
    // Selling price less the exact breakeven selling price, $ per lb.
    std::optional<double> sellingPriceOverBreakeven;
};
// Positions outside the ranges in force are brought into them first, as the
// budget does.
LenderFigures lenderFigures(const TInputSet& inputs, Ranges ranges = Ranges::Designed);

// ---- Chart -----------------------------------------------------------------

// The positions (as real numbers) between from and to at which the net
// return per head of one input's line crosses zero, in increasing order:
// exact for the two prices (in which it is linear), otherwise found by
// bisection to 1e-9 of the input's shown unit between neighbouring
// positions of opposite sign.
std::vector<double> breakevenCrossings(const TInputSet& base, int inputKey, int32_t from,
                                       int32_t to, PriceSlide slide = {},
                                       Ranges ranges = Ranges::Designed);

// ---- Texts -------------------------------------------------------------------

// The value an input's box would show for a position (a real number for
// values between positions).
inline double shownValue(const InputSpec& input, double position) {
    return position / input.editScale;
}
// Decimals the input's box shows: 0, 1 or 2.
int shownDecimals(const InputSpec& input);
// A shown value with its unit in the regional form: "$0.80/lb", "2.0 lb/day",
// "120 days", "2.5 %"; extraDecimals more than the box shows.
std::string inputValueText(const InputSpec& input, double shown, int extraDecimals,
                           const TRegionalSettings& regional);
// The unit of an input's shown value on its own: "$/lb", "lb/day", "days",
// "%", "$/hd/mo"; "$" for the herd's costs.
std::string inputUnitText(const InputSpec& input);
// A change of an input by a number of positions: "+$0.15", "−51 days",
// "+12.3 pts" (percentages change by points).
std::string inputChangeText(const InputSpec& input, int64_t positions,
                            const TRegionalSettings& regional);

} // namespace herdcalc
