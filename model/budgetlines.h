// The net return per head as a banker reads it: the sale value less the
// cattle and each cost of the gain, every line in whole cents, the lines
// adding up to the net return in whole cents. The lines are the budget's
// own terms; where rounding each to the cent would lose the sum, the cent
// goes to the lines whose rounding lost most (largest remainder).
#pragma once

#include "inputset.h"

#include <array>
#include <cstdint>

namespace herdcalc {

enum class BudgetItem {
    SaleValue,  // pay weight x selling price
    CattleCost, // purchase weight x purchase price
    Pasture,    // the monthly charge for the days
    Interest,   // the budget's interest charge
    DeathLoss,  // that share of the sale value
    Commission, // that share of the sale value
    Tax,
    Vet,
    Salt,
    TransportToPasture,
    TransportToMarket,
    HerdCosts, // fencing, fuel, hired labor and depreciation, per head
    Miscellaneous,
};
constexpr int kBudgetItemCount = 13;

struct BudgetLines {
    // In item order; the sale value positive, every cost negative.
    std::array<double, kBudgetItemCount> exact{};
    std::array<int64_t, kBudgetItemCount> cents{};
    int64_t netReturnCents = 0; // the sum of cents, and the net return rounded
    double netReturn = 0;       // the budget's own, exact
};

// Positions outside the ranges in force are brought into them first, as
// the budget does.
BudgetLines budgetLines(const TInputSet& inputs, Ranges ranges = Ranges::Designed);

} // namespace herdcalc
