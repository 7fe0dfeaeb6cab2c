/*
 * Answers what-if questions about one budget by changing input positions, whole numbers on each
 * input's own scale, and recomputing the results. The grid, the target search and the crossings
 * share one pattern: a CaseBudget takes the base values and sales weight once, then each variation
 * replaces one or two values and goes through of(), which applies the price slide before the
 * budget arithmetic. The two exact breakevens, the pay-weight gain and the lender figures call
 * computeBudget directly and know no slide. The last functions turn shown values and changes into
 * text. Nothing computed here is kept between calls.
 */
#include "analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace herdcalc {

namespace {

constexpr int kSellPrice = static_cast<int>(InputKey::sellPrice);
constexpr int kPurchPrice = static_cast<int>(InputKey::purchPrice);

// The position goes through the range rule of the ranges in force before it is converted, so these
// formulas and the budget work from the same value.
double valueOf(const TInputSet& inputs, InputKey key, Ranges ranges) {
    return calculationValue(inputSpec(key), rangeRule(inputSpec(key, ranges), inputs[key]));
}

} // namespace

// ---- The price slide -------------------------------------------------------

CaseBudget::CaseBudget(const TInputSet& base, PriceSlide slide, Ranges ranges)
    : m_values(budgetValues(base, ranges)), m_salesWeight(salesWeightOf(m_values)), m_slide(slide) {
}

// The position is taken as given, without the range rule, so callers pass positions within the
// range. Only the copy changes: m_salesWeight stays the case's own, which is what the slide
// measures from.
TBudgetResults CaseBudget::at(int inputKey, int32_t position) const {
    BudgetValues values = m_values;
    values[inputKey] = calculationValue(inputSpec(inputKey), position);
    return of(values);
}

TBudgetResults CaseBudget::atPosition(int inputKey, double position) const {
    BudgetValues values = m_values;
    // The division stands in for calculationValue so that fractions of a position survive: 69.7
    // with a divisor of 100 gives 0.697.
    values[inputKey] = position / inputSpec(inputKey).divisor;
    return of(values);
}

// Slides from the selling price in the values passed, not the case's, so a variation of the
// selling price itself is kept and the slide comes on top of it.
double CaseBudget::slidPrice(const BudgetValues& values, double salesWeight) const {
    const double price = values[kSellPrice];
    if (!m_slide.active() || salesWeight == m_salesWeight) return price;
    // The slide is in dollars per hundredweight and the price in dollars per lb, hence the first
    // division by 100; the second counts the weight in steps of 100 lb. With a slide of 10 and a
    // price of 0.80, cattle 50 lb heavier bring 0.80 - 0.10 x 0.5 = 0.75, and cattle 100 lb
    // lighter 0.90.
    return std::max(
        0.0, price - ((m_slide.perCwtPer100Lb / 100) * ((salesWeight - m_salesWeight) / 100)));
}

TBudgetResults CaseBudget::of(const BudgetValues& values) const {
    if (!m_slide.active()) return computeBudgetOfValues(values);
    // The slid price goes into a copy because callers reuse their values: written back, it would
    // be slid again at the next variation.
    BudgetValues slid = values;
    slid[kSellPrice] = slidPrice(values, salesWeightOf(values));
    return computeBudgetOfValues(slid);
}

// Puts the slid price into the caller's values for the length of the call and then restores the
// old one. Nothing else may use the same values meanwhile, so parallel callers need a set each.
double CaseBudget::netReturnOf(BudgetValues& values) const {
    if (!m_slide.active()) return netReturnOfValues(values);
    const double price = values[kSellPrice];
    values[kSellPrice] = slidPrice(values, salesWeightOf(values));
    const double netReturn = netReturnOfValues(values);
    values[kSellPrice] = price;
    return netReturn;
}

// ---- What if ---------------------------------------------------------------

std::vector<int32_t> whatIfPositions(int inputKey, int32_t centre, int32_t step, Ranges ranges) {
    const InputSpec& input = inputSpec(inputKey, ranges);
    std::vector<int32_t> positions;
    for (int k = -kWhatIfReach; k <= kWhatIfReach; ++k) {
        // Worked out in 64 bits, so that a centre near the limits of int32_t plus four steps
        // cannot overflow before the range check.
        const int64_t p = int64_t{centre} + int64_t{k} * step;
        // Positions outside the range are dropped, not moved to its end, so the list shortens near
        // a limit: with a minimum of 0, centre 5 and step 5 leave 0, 5, 10, 15, 20 and 25. The
        // centre then no longer sits at a fixed index.
        if (p >= input.min && p <= input.max) positions.push_back(static_cast<int32_t>(p));
    }
    // A step of 0 would list the centre nine times.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

WhatIfGrid whatIfGrid(const TInputSet& base, int rowInput, int32_t rowStep, int columnInput,
                      int32_t columnStep, int measure, PriceSlide slide, Ranges ranges) {
    WhatIfGrid grid;
    grid.rowInput = rowInput;
    grid.columnInput = columnInput;
    grid.measure = measure;
    grid.rowPositions = whatIfPositions(rowInput, base[rowInput], rowStep, ranges);
    grid.columnPositions = whatIfPositions(columnInput, base[columnInput], columnStep, ranges);
    grid.cells.reserve(grid.rowPositions.size() * grid.columnPositions.size());
    const CaseBudget budget(base, slide, ranges);
    // One working set serves the whole grid. Each cell overwrites the column value and each row
    // the row value, so nothing is left over from the cell before.
    BudgetValues values = budget.values();
    for (int32_t row : grid.rowPositions) {
        values[rowInput] = calculationValue(inputSpec(rowInput), row);
        for (int32_t column : grid.columnPositions) {
            values[columnInput] = calculationValue(inputSpec(columnInput), column);
            // The order of the loops is the layout WhatIfGrid::cell() relies on: with 9 columns,
            // row 2 and column 3 are cell 2 x 9 + 3 = 21.
            grid.cells.push_back(budget.of(values));
        }
    }
    return grid;
}

// Steps count positions, and a position is worth a different amount for each input: 5 is five
// cents of a price but half a per cent of death loss.
int32_t defaultWhatIfStep(int inputKey) {
    switch (static_cast<InputKey>(inputKey)) {
    case InputKey::purchPrice:
    case InputKey::sellPrice:
        return 5; // $0.05 per lb
    case InputKey::NoHead:
    case InputKey::PurchWt:
    case InputKey::NoDays:
        return 10;
    case InputKey::pastChg:
        return 100; // $1 per month
    case InputKey::intRate:
        return 100; // 1 %
    case InputKey::fence:
    case InputKey::fuel:
    case InputKey::labor:
    case InputKey::deprec:
        return 10000; // $100 for the herd
    case InputKey::deathLoss:
    case InputKey::PurchShrink:
    case InputKey::SaleShrink:
        return 5; // half a per cent
    case InputKey::saleComm:
        return 50; // half a per cent
    case InputKey::adg:
        return 1; // 0.1 lb per day
    default:
        return 50; // 50 cents per head
    }
}

// ---- Targets ----------------------------------------------------------------

const std::vector<int>& targetInputs() {
    static const std::vector<int> keys = {
        static_cast<int>(InputKey::purchPrice), static_cast<int>(InputKey::PurchWt),
        static_cast<int>(InputKey::sellPrice),  static_cast<int>(InputKey::adg),
        static_cast<int>(InputKey::NoDays),     static_cast<int>(InputKey::deathLoss),
        static_cast<int>(InputKey::pastChg),    static_cast<int>(InputKey::intRate),
    };
    return keys;
}

namespace {

// Whether the net return only rises or only falls along an input: it is
// linear in every input but the head count (which divides the herd totals)
// and the days (in which the interest on the pasture charge grows with the
// square); with a price slide, the inputs that move the sales weight move
// the price too, and it may rise and fall along them.
bool isMonotone(int inputKey, PriceSlide slide) {
    // The answer picks targetRange's method. A needless false only costs a full scan, but a wrong
    // true lets the halving miss positions, so an input along which the net return can turn must
    // be listed here.
    switch (static_cast<InputKey>(inputKey)) {
    case InputKey::NoDays:
        return false;
    case InputKey::PurchWt:
    case InputKey::PurchShrink:
    case InputKey::SaleShrink:
    case InputKey::adg:
        return !slide.active();
    default:
        return true;
    }
}

// The end of the positions that meet the target and the case's place
// among them, the room before the target is lost.
void setChange(TargetRange& range, const InputSpec& input, int32_t anchor) {
    // Needs from, to, now and meetsNow filled in beforehand. The anchor matters only when the case
    // misses the target.
    const int32_t from = *range.from;
    const int32_t to = *range.to;
    if (!range.meetsNow) {
        range.changeTo = anchor;
        return;
    }
    // The nearer end that is not the range's own.
    const bool fromInside = from > input.min;
    // An end that coincides with the input's limit is not where the target is lost, so it does not
    // count. With limits 0 and 200 and the case at 120, a run of 50 to 200 leads to 50, and a run
    // of 100 to 130 leads to 130, the nearer end. At equal distance the lower end wins; with
    // neither end inside, changeTo stays empty.
    const bool toInside = to < input.max;
    if (fromInside && (!toInside || range.now - from <= to - range.now))
        range.changeTo = from;
    else if (toInside)
        range.changeTo = to;
}

} // namespace

TargetRange targetRange(const TInputSet& base, int inputKey, double target, PriceSlide slide,
                        Ranges ranges) {
    const InputSpec& input = inputSpec(inputKey, ranges);
    const CaseBudget budget(base, slide, ranges);
    // Each question costs a whole budget. A net return equal to the target meets it.
    auto meets = [&](int32_t p) { return budget.at(inputKey, p).netRet >= target; };
    TargetRange range;
    // Brought into the range first, because the scan below uses it to index its table.
    range.now = rangeRule(input, base[inputKey]);

    if (isMonotone(inputKey, slide)) {
        // Monotone: the positions that meet the target run to one end of the
        // range, found by halving.
        const bool lowMeets = meets(input.min);
        const bool highMeets = meets(input.max);
        // On a monotone line, two failing ends mean that no position between them meets the
        // target; from, to and changeTo stay empty. Two meeting ends mean the whole range does.
        if (!lowMeets && !highMeets) return range;
        int32_t from = input.min;
        int32_t to = input.max;
        if (lowMeets != highMeets) {
            int32_t meeting = lowMeets ? input.min : input.max;
            int32_t failing = lowMeets ? input.max : input.min;
            // Throughout, one bound meets the target and the other fails, whichever is the lower;
            // the loop ends when they are neighbours. If positions from 37 up meet it in a range
            // of 0 to 100, the middles 50, 25, 37, 31, 34, 35 and 36 leave 37 meeting and 36
            // failing, so from becomes 37.
            while (std::abs(int64_t{meeting} - failing) > 1) {
                const auto middle = static_cast<int32_t>((int64_t{meeting} + failing) / 2);
                (meets(middle) ? meeting : failing) = middle;
            }
            (lowMeets ? to : from) = meeting;
        }
        range.from = from;
        range.to = to;
        range.meetsNow = from <= range.now && range.now <= to;
        // When the case misses the target, clamping it to the run gives the nearest position that
        // meets it.
        setChange(range, input, std::clamp(range.now, from, to));
        return range;
    }

    // Elsewhere the net return may rise and fall: every position is looked at.
    std::vector<char> meeting(static_cast<size_t>(input.max - input.min) + 1);
    // The answers are stored because the search for the anchor and the two walks ask for the same
    // positions again.
    for (int32_t p = input.min; p <= input.max; ++p)
        meeting[p - input.min] = meets(p);
    auto meetsAt = [&](int64_t p) { return meeting[static_cast<size_t>(p - input.min)] != 0; };
    range.meetsNow = meetsAt(range.now);
    // The case itself, or the nearest position that meets the target (the
    // lower of two as near).
    std::optional<int32_t> anchor;
    // The distance to the farther end, so the search reaches every position; the bounds checks in
    // the loop skip the side that has already run out.
    const int64_t reach = std::max(int64_t{range.now} - input.min, int64_t{input.max} - range.now);
    for (int64_t d = 0; d <= reach && !anchor; ++d) {
        if (range.now - d >= input.min && meetsAt(range.now - d))
            anchor = static_cast<int32_t>(range.now - d);
        else if (range.now + d <= input.max && meetsAt(range.now + d))
            anchor = static_cast<int32_t>(range.now + d);
    }
    if (!anchor) return range;
    // Grows outwards from the anchor and stops at the first failure, so only one run is reported.
    // If 10 to 20 and 40 to 60 meet the target and the case is at 28, the anchor is 20 and the
    // result 10 to 20.
    int32_t from = *anchor;
    while (from > input.min && meetsAt(from - 1))
        --from;
    int32_t to = *anchor;
    while (to < input.max && meetsAt(to + 1))
        ++to;
    range.from = from;
    range.to = to;
    setChange(range, input, *anchor);
    return range;
}

// ---- Exact breakevens and gain --------------------------------------------

// The net return is linear in the selling price: each $ per lb more brings
// W x (1 - death loss - commission).
std::optional<double> exactBreakevenSellingPrice(const TInputSet& inputs, Ranges ranges) {
    const double charged =
        valueOf(inputs, InputKey::deathLoss, ranges) + valueOf(inputs, InputKey::saleComm, ranges);
    // At this point a higher price brings nothing more per head, so no price can be solved for and
    // the division below would have no usable divisor.
    if (charged >= 1) return std::nullopt;
    const TBudgetResults results = computeBudget(inputs, ranges);
    // A profit puts the breakeven below the current price, a loss above it. With W = 800, charges
    // of 0.05 and a net return of 38, it lies 38 / 760 = 0.05 per lb below.
    return valueOf(inputs, InputKey::sellPrice, ranges) -
           results.netRet / (results.SalesWt * (1 - charged));
}

// The net return is linear in the purchase price: each $ per lb more costs
// P x (1 + interest for the days).
double exactBreakevenPurchasePrice(const TInputSet& inputs, Ranges ranges) {
    const TBudgetResults results = computeBudget(inputs, ranges);
    const double interest =
        (valueOf(inputs, InputKey::intRate, ranges) * valueOf(inputs, InputKey::NoDays, ranges)) /
        365.0;
    // Here a profit raises the breakeven, since more could have been paid. At 12 % for 73 days the
    // interest is 0.024; with P = 500 and a net return of 25.60, the breakeven lies 25.60 / 512 =
    // 0.05 per lb above the price paid.
    return valueOf(inputs, InputKey::purchPrice, ranges) +
           results.netRet / (valueOf(inputs, InputKey::PurchWt, ranges) * (1 + interest));
}

std::optional<PayWeightGain> payWeightGain(const TInputSet& inputs, Ranges ranges) {
    const TBudgetResults results = computeBudget(inputs, ranges);
    const double purchWt = valueOf(inputs, InputKey::PurchWt, ranges);
    const double gain = results.SalesWt - purchWt;
    if (gain <= 0) return std::nullopt;
    PayWeightGain figures;
    // Cattle bought at 500 lb for 0.90 and sold at 700 lb for 0.80 go from 450 to 560 dollars, so
    // each of the 200 lb gained is worth 0.55, less than the selling price.
    figures.value = ((results.SalesWt * valueOf(inputs, InputKey::sellPrice, ranges)) -
                     (purchWt * valueOf(inputs, InputKey::purchPrice, ranges))) /
                    gain;
    figures.cost = results.ttlCostGain / gain;
    figures.margin = figures.value - figures.cost;
    return figures;
}

// ---- Lender figures --------------------------------------------------------

LenderFigures lenderFigures(const TInputSet& positions, Ranges ranges) {
    const TInputSet inputs = clampedToRanges(positions, ranges);
    const TBudgetResults results = computeBudget(inputs, ranges);
    LenderFigures figures;
    const double fullCost = (valueOf(inputs, InputKey::PurchWt, ranges) *
                             valueOf(inputs, InputKey::purchPrice, ranges)) +
                            results.ttlCostGain;
    if (fullCost > 0) {
        figures.returnOnCost = (results.netRet / fullCost) * 100;
        // Scaled by days without compounding: 4 % in 120 days becomes 4 x 365 / 120, about 12.2 %
        // a year.
        figures.returnOnCostPerYear =
            (*figures.returnOnCost * 365) / valueOf(inputs, InputKey::NoDays, ranges);
    }
    // The interest base is per head, hence the head count.
    figures.capitalBorrowed =
        interestBaseOf(budgetValues(inputs, ranges)) * valueOf(inputs, InputKey::NoHead, ranges);
    if (const std::optional<double> breakeven = exactBreakevenSellingPrice(inputs, ranges))
        figures.sellingPriceOverBreakeven =
            valueOf(inputs, InputKey::sellPrice, ranges) - *breakeven;
    return figures;
}

// ---- Chart -----------------------------------------------------------------

std::vector<double> breakevenCrossings(const TInputSet& base, int inputKey, int32_t from,
                                       int32_t to, PriceSlide slide, Ranges ranges) {
    const InputSpec& input = inputSpec(inputKey, ranges);
    std::vector<double> crossings;
    // Linear in the two prices: the exact breakevens, where they lie in the span.
    if (inputKey == kSellPrice || inputKey == kPurchPrice) {
        // The slide can be left out here: neither price moves the sales weight, so it would change
        // nothing.
        TInputSet inputs = base;
        const std::optional<double> price =
            inputKey == kSellPrice ? exactBreakevenSellingPrice(inputs, ranges)
                                   : std::optional(exactBreakevenPurchasePrice(inputs, ranges));
        // The breakeven is in dollars per lb and the span in positions, so it is multiplied by the
        // divisor before the comparison. Both ends of the span count.
        if (price && *price * input.divisor >= from && *price * input.divisor <= to)
            crossings.push_back(*price * input.divisor);
        return crossings;
    }
    const CaseBudget budget(base, slide, ranges);
    auto netReturn = [&](double position) { return budget.atPosition(inputKey, position).netRet; };
    // Every position of a span this long is looked at; longer spans are
    // those of the herd totals, in which the net return is linear.
    const int64_t span = int64_t{to} - from;
    // Whole division keeps the stride at 1 for spans below 20,000; a span of 50,000 is sampled
    // every 5 positions. Two crossings within one stride would cancel out and go unseen, which a
    // straight line cannot produce.
    const int64_t stride = std::max<int64_t>(1, span / 10000);
    const double tolerance = 1e-9 * input.editScale;
    double previous = from;
    double previousValue = netReturn(from);
    if (previousValue == 0) crossings.push_back(from);
    // The last step is cut to end exactly on the span's end, so that point is sampled even when
    // the stride does not divide the span; the break at the bottom ends the loop there.
    for (int64_t p = from + stride;; p += stride) {
        const double position = static_cast<double>(std::min<int64_t>(p, to));
        const double value = netReturn(position);
        // An exact zero is recorded as it stands, and the next interval is then not searched. With
        // values 2, 0 and -3, the sign test alone would find the same crossing a second time from
        // 0 to -3.
        if (value == 0) {
            crossings.push_back(position);
        } else if (previousValue != 0 && (value < 0) != (previousValue < 0)) {
            double low = previous;
            double high = position;
            const bool lowNegative = previousValue < 0;
            // The low end keeps the sign it started with and the high end the other one, so the
            // crossing stays between them while the interval halves.
            while (high - low > tolerance) {
                const double middle = low + (high - low) / 2;
                if ((netReturn(middle) < 0) == lowNegative)
                    low = middle;
                else
                    high = middle;
            }
            crossings.push_back(low + (high - low) / 2);
        }
        previous = position;
        previousValue = value;
        if (position >= to) break;
    }
    return crossings;
}

// ---- Texts -------------------------------------------------------------------

int shownDecimals(const InputSpec& input) {
    return input.editScale == 100 ? 2 : input.editScale == 10 ? 1 : 0;
}

namespace {

bool isMoney(const InputSpec& input) {
    // Decided by the first character of the full unit, as the short unit lacks the dollar sign. An
    // empty unit is simply not money.
    return input.unit.substr(0, 1) == "$";
}
bool isPercent(const InputSpec& input) {
    return input.unit.substr(0, 1) == "%";
}

} // namespace

std::string inputValueText(const InputSpec& input, double shown, int extraDecimals,
                           const TRegionalSettings& regional) {
    const int decimals = shownDecimals(input) + extraDecimals;
    const std::string unit(input.shortUnit);
    if (isMoney(input)) return moneyText(shown, 0, decimals, regional) + unit;
    return numberText(shown, 0, decimals, regional) + unit;
}

std::string inputUnitText(const InputSpec& input) {
    std::string unit(input.shortUnit);
    // Short units that follow a number with a gap carry that blank themselves, and it has to go
    // when the unit stands alone. An empty unit stays empty, which leaves just "$" for money.
    unit.erase(0, unit.find_first_not_of(' '));
    if (isMoney(input)) return "$" + unit;
    return unit;
}

std::string inputChangeText(const InputSpec& input, int64_t positions,
                            const TRegionalSettings& regional) {
    // The size and the sign are handled apart, so the formatters get no negative number and the
    // sign comes before the dollar: 15 positions at a scale of 100 give "+$0.15". A change of 0
    // shows a plus.
    const double shown = std::fabs(static_cast<double>(positions)) / input.editScale;
    const std::string sign = positions < 0 ? "\u2212" : "+";
    if (isPercent(input))
        return sign + numberText(shown, 0, shownDecimals(input), regional) + " pts";
    return sign + inputValueText(input, shown, 0, regional);
}

} // namespace herdcalc
