/*
 * Turns a case into text for a page: rows for the inputs, rows for the budget per head, and a note
 * on the purchase shrink. Each function first brings the input positions within the ranges in
 * force, so the text shows the figures the budget is computed from rather than a stored position
 * outside them. The functions share no state and take what they need from the case passed in.
 */
#include "budgettext.h"

#include "analysis.h"
#include "budget.h"
#include "budgetlines.h"
#include "widgettext.h"

namespace herdcalc {

namespace {

using K = InputKey;

// The order must match that of details and lines.cents, because budgetRows reads all three at the
// same index. One caption too few would still compile and leave a null pointer at the end.
constexpr const char* kCaptions[kBudgetItemCount] = {
    "Sale value",
    "Cattle",
    "Pasture",
    "Interest",
    "Death loss",
    "Sale commission",
    "Tax",
    "Veterinary and medicine",
    "Salt and minerals",
    "Transport to pasture",
    "Transport to market",
    "Fencing, fuel, labor and depreciation",
    "Miscellaneous",
};

} // namespace

std::vector<BudgetRow> budgetRows(const AnalysisCase& shown) {
    const TRegionalSettings& rs = shown.regional;
    const TInputSet inputs = clampedToRanges(shown.inputs, shown.ranges);
    const BudgetValues values = budgetValues(inputs, shown.ranges);
    const TBudgetResults results = computeBudgetOfValues(values);
    const BudgetLines lines = budgetLines(inputs, shown.ranges);
    const auto money = [&rs](double dollars) { return qs(moneyText(dollars, 0, 2, rs)); };
    // Writes an input by the spec for the ranges in force, so the wording follows the same ranges
    // as the clamped values.
    const auto input = [&](K key, int extra = 0) {
        const InputSpec& row = inputSpec(key, shown.ranges);
        return qs(inputValueText(row, shownValue(row, inputs[key]), extra, rs));
    };
    const QString pounds = qs(numberText(results.SalesWt, 0, 0, rs)) + " lb";
    const QString days = input(K::NoDays);
    // Four costs of the whole herd share one budget line, so their sum goes into the detail with
    // the head count, beside an amount per head.
    const QString herd = money(values[int(K::fence)] + values[int(K::fuel)] +
                               values[int(K::labor)] + values[int(K::deprec)]);
    // Indexed like kCaptions. An empty entry leaves the line with its caption and amount alone.
    const QString details[kBudgetItemCount] = {
        pounds + " at " + input(K::sellPrice),
        input(K::PurchWt) + " at " + input(K::purchPrice),
        input(K::pastChg) + " for " + days,
        input(K::intRate) + " for " + days + " on " + money(interestBaseOf(values)),
        input(K::deathLoss) + " of the sale value",
        input(K::saleComm) + " of the sale value",
        {},
        {},
        {},
        {},
        {},
        herd + " for " + input(K::NoHead),
        {},
    };
    std::vector<BudgetRow> rows;
    // The cast comes before the division so that the cents survive: 266560 becomes 2665.60.
    for (int i = 0; i < kBudgetItemCount; ++i)
        rows.push_back(
            {kCaptions[i], details[i], money(static_cast<double>(lines.cents[i]) / 100)});
    rows.push_back(
        {"Net return per head", {}, money(static_cast<double>(lines.netReturnCents) / 100)});
    return rows;
}

QString totalCostNote(const AnalysisCase& shown) {
    const TInputSet inputs = clampedToRanges(shown.inputs, shown.ranges);
    const BudgetValues values = budgetValues(inputs, shown.ranges);
    const double shrink = values[int(K::PurchShrink)];
    // Without a shrink both cattle costs below are equal and there is no difference to explain.
    if (shrink == 0) return {};
    // With 500 lb at $4.00 and a shrink of 0.03, cattle is 2000, afterShrink is 1940, and the note
    // reports a difference of 60.
    const double cattle = values[int(K::purchPrice)] * values[int(K::PurchWt)];
    const double afterShrink =
        (values[int(K::purchPrice)] * (1.0 - shrink)) * values[int(K::PurchWt)];
    const auto money = [&](double dollars) { return qs(moneyText(dollars, 0, 2, shown.regional)); };
    const InputSpec& shrinkSpec = inputSpec(K::PurchShrink, shown.ranges);
    // One arg call with all four texts fills the places in a single pass, so a percent sign inside
    // one text is not taken for a place marker.
    return QStringLiteral("The main window's \"Total cost/hd (incl. purchase price)\" prices the "
                          "cattle at their weight after the purchase shrink of %1 (%2 a head, "
                          "not %3): sale value less that total is %4 a head more than the net "
                          "return.")
        .arg(qs(inputValueText(shrinkSpec, shownValue(shrinkSpec, inputs.PurchShrink), 0,
                               shown.regional)),
             money(afterShrink), money(cattle), money(cattle - afterShrink));
}

std::vector<QStringList> inputRows(const AnalysisCase& shown) {
    std::vector<QStringList> rows;
    for (int i = 0; i < kInputCount; ++i) {
        const InputSpec& input = inputSpec(i, shown.ranges);
        // As the budget takes it: within the ranges in force.
        const int32_t position = rangeRule(input, shown.inputs[i]);
        rows.push_back({qs(input.shortName),
                        qs(inputValueText(input, shownValue(input, position), 0, shown.regional))});
    }
    return rows;
}

} // namespace herdcalc
