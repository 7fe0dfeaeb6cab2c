// The operation and its lender: several lots on one calendar, each a case
// with its start date, their cash moving when it really moves (the
// purchase at the start, pasture month by month, the sale at the end), and
// one operating line that is drawn whenever cash would fall below its
// minimum, repaid from every receipt, and charged interest day by day
// (actual/365) paid at each month's end. Per head figures of the budget
// become the herd's cash: the case's head times each per head amount, the
// herd's own amounts (fencing, fuel, labor) as they are.
#pragma once

#include "budget.h"
#include "resulttext.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace herdcalc {

struct OperationLot {
    std::string name;
    TInputSet positions{};
    Ranges ranges = Ranges::Designed;
    CalendarDate start{2026, 5, 1};
    bool included = true;
};

// When a cost is paid: on the first day, month by month (pasture), spread
// evenly over the lot's days, or on the sale day.
enum class PaidWhen { AtStart, Monthly, Spread, AtEnd };

// The rows of the cash flow, in table order.
enum class CashRow {
    Cattle,
    Pasture,
    Vet,
    Tax,
    Transport,
    Fencing,
    Fuel,
    Salt,
    Labor,
    Misc,
    Sales,
    Interest,
};
constexpr int kCashRows = 12;
// "Cattle purchases", "Pasture", ...
const char* cashRowName(CashRow row);

// When each cost is paid; the cattle at the start and the sale (net of
// commission and transport to market) at the end, always.
struct CashTiming {
    PaidWhen pasture = PaidWhen::Monthly;
    PaidWhen vet = PaidWhen::AtStart;
    PaidWhen tax = PaidWhen::AtStart;
    PaidWhen transportToPasture = PaidWhen::AtStart;
    PaidWhen fencing = PaidWhen::AtStart;
    PaidWhen fuel = PaidWhen::Spread;
    PaidWhen salt = PaidWhen::Spread;
    PaidWhen labor = PaidWhen::Spread;
    PaidWhen misc = PaidWhen::Spread;
};

struct OperatingLine {
    double openingCash = 0;
    double limit = 500000;
    double rate = 0.08; // a year; actual/365
    double minimumCash = 0;
};

struct Operation {
    std::vector<OperationLot> lots;
    CashTiming timing;
    OperatingLine line;
};

struct CashMonth {
    int year = 0;
    int month = 0;
    std::array<double, kCashRows> flows{}; // costs negative, sales positive
    double net = 0;                        // the month's flows, interest paid included
    double cash = 0;                       // at the month's end
    double line = 0;                       // drawn at the month's end
    double peakLine = 0;                   // the most drawn on any day of the month
    bool overLimit() const { return overBy > 0; }
    double overBy = 0; // the most the line stood over its limit that month
};

struct LotCash {
    CalendarDate sale{};
    double head = 0;
    int days = 0;
    double netReturnPerHead = 0; // the budget's
    double netReturn = 0;        // per head times head
    double budgetInterest = 0;   // the budget's interest charge for the lot
};

struct OperationFigures {
    std::vector<LotCash> lots; // as the operation's, excluded ones too
    std::vector<CashMonth> months;
    double peakBorrowing = 0;
    CalendarDate peakDay{};
    double interestPaid = 0;
    double budgetInterest = 0; // what the lots' budgets charge
    double netCashAtEnd = 0;   // cash less the line at the end, less the opening cash
    double netReturn = 0;      // the lots' with their interest replaced by that paid
    // Net return over peak borrowing; none without borrowing.
    std::optional<double> returnOnPeak;
};

// What stops the cash flow (no lot included, a limit of 0), or none.
std::optional<std::string> operationProblem(const Operation& operation);

OperationFigures operationFigures(const Operation& operation);

} // namespace herdcalc
