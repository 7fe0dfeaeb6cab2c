/*
 * Splits the net return per head into signed lines, in dollars and in whole cents. budgetLines
 * rounds the net return and the lines separately, then adds or takes single cents until the lines
 * add up to the rounded net return.
 */
#include "budgetlines.h"

#include "budget.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace herdcalc {

namespace {

int64_t roundedCents(double dollars) {
    return static_cast<int64_t>(std::llround(dollars * 100));
}

} // namespace

BudgetLines budgetLines(const TInputSet& inputs, Ranges ranges) {
    const BudgetValues v = budgetValues(inputs, ranges);
    const auto value = [&v](InputKey key) { return v[static_cast<int>(key)]; };
    const TBudgetResults results = computeBudgetOfValues(v);
    const double saleValue = value(InputKey::sellPrice) * results.SalesWt;
    BudgetLines lines;
    // The entries must follow BudgetItem's order, as the array itself carries no names.
    lines.exact = {
        saleValue,
        -(value(InputKey::purchPrice) * value(InputKey::PurchWt)),
        -((value(InputKey::pastChg) / 30.0) * value(InputKey::NoDays)),
        -results.oppCost,
        -(saleValue * value(InputKey::deathLoss)),
        -(saleValue * value(InputKey::saleComm)),
        -value(InputKey::tax),
        -value(InputKey::vet),
        -value(InputKey::salt),
        -value(InputKey::transToPast),
        -value(InputKey::transToSell),
        -(((value(InputKey::fence) + value(InputKey::fuel)) + value(InputKey::labor)) +
          value(InputKey::deprec)) /
            value(InputKey::NoHead),
        -value(InputKey::misc),
    };
    lines.netReturn = results.netRet;
    lines.netReturnCents = roundedCents(results.netRet);
    int64_t sum = 0;
    for (int i = 0; i < kBudgetItemCount; ++i) {
        lines.cents[i] = roundedCents(lines.exact[i]);
        sum += lines.cents[i];
    }
    // Each cent short (or over) goes to the line whose rounding moved it
    // most the other way.
    std::array<int, kBudgetItemCount> order{};
    std::iota(order.begin(), order.end(), 0);
    // Example in cents: 1000.4, -299.6 and -99.8 make 601, but they round to 1000, -300 and -100,
    // which make 600. One cent is missing; the first two lines both lost 0.4, and the stable sort
    // gives it to the earlier, now 1001.
    const int64_t missing = lines.netReturnCents - sum;
    const auto lost = [&lines](int i) {
        return lines.exact[i] * 100 - static_cast<double>(lines.cents[i]);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return missing > 0 ? lost(a) > lost(b) : lost(a) < lost(b);
    });
    // The modulo starts a second round should more cents than lines be missing.
    for (int64_t k = 0; k < std::abs(missing); ++k)
        lines.cents[order[static_cast<size_t>(k % kBudgetItemCount)]] += missing > 0 ? 1 : -1;
    return lines;
}

} // namespace herdcalc
