// The operation and its lender: several lots on one calendar, each a case
// with its start date, their cash moving when it really moves (the
// purchase at the start, pasture month by month, the sale at the end), and
// one operating line that is drawn whenever cash would fall below its
// minimum, repaid from every receipt, and charged interest day by day
// (actual/365) paid at each month's end. Per head figures of the budget
// become the herd's cash: the case's head times each per head amount, the
// herd's own amounts (fencing, fuel, labor) as they are. The cash flow runs
// to the end of the month of the last sale: a line still drawn after the
// sale is charged its interest to that day.
#pragma once

#include "budget.h"
#include "resulttext.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace herdcalc {

// The years a lot may start in: the date box, the figures and the file
// take the same.
constexpr int kFirstOperationYear = 1900;
constexpr int kLastOperationYear = 2199;
// A day of the calendar ("2026-02-31" is none), of any year.
bool isCalendarDay(const CalendarDate& date);
// A day of the calendar within those years.
bool isOperationDate(const CalendarDate& date);

struct OperationLot {
    std::string name;
    TInputSet positions{};
    Ranges ranges = Ranges::Designed;
    CalendarDate start{2026, 5, 1};
    bool included = true;
    bool operator==(const OperationLot&) const = default;
};

// When a cost is paid: on the first day, month by month (pasture: each
// month's days on its last day), spread evenly over the lot's days, or on
// the sale day.
enum class PaidWhen { AtStart, Monthly, Spread, AtEnd };

// The rows of the cash flow, in table order.
enum class CashRow {
    Cattle,
    Pasture,
    Vet,
    Tax,
    TransportToPasture,
    Fencing,
    Fuel,
    Salt,
    Labor,
    Misc,
    Sales,
    TransportToMarket,
    Interest,
};
constexpr int kCashRows = 13;
// "Cattle purchases", "Pasture", ...
const char* cashRowName(CashRow row);

// When each cost is paid; the cattle at the start, the sale (net of
// commission) and the transport to market on the sale day, always.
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
    bool operator==(const CashTiming&) const = default;
};

// The timing's settings as the boxes, the file and the page take them.
struct TimingSetting {
    const char* key;     // in the file: "pasture"
    const char* caption; // "Pasture"
    PaidWhen CashTiming::*when;
    bool monthly; // may be paid month by month (pasture only)
};
const std::array<TimingSetting, 9>& timingSettings();
// "At the start", "Monthly", "Spread over the days", "At the sale".
const char* paidWhenName(PaidWhen when);
// In the file: "start", "monthly", "spread", "end".
const char* paidWhenKey(PaidWhen when);

struct OperatingLine {
    double openingCash = 0;
    double limit = 500000;
    double rate = 0.08; // a year; actual/365
    double minimumCash = 0;
    bool operator==(const OperatingLine&) const = default;
};

// The line's settings as the boxes, the file and the page take them: one
// table, so that a file holds nothing a box would refuse.
struct LineSetting {
    const char* key;  // in the file and the box's name: "limit"
    const char* name; // "Line limit"
    bool money;       // else a percentage
    double OperatingLine::*value;
    double scale; // shown per stored (a rate in %)
    double least; // as shown
    double most;
};
const std::array<LineSetting, 4>& lineSettings();

struct Operation {
    std::vector<OperationLot> lots;
    CashTiming timing;
    OperatingLine line;
    bool operator==(const Operation&) const = default;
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
    std::vector<LotCash> lots; // one a lot of the operation, excluded ones too
    std::vector<CashMonth> months;
    double peakBorrowing = 0;
    CalendarDate peakDay{};
    CalendarDate lastDay{}; // of the last month: the interest runs to it
    double lineAtEnd = 0;   // still drawn then
    double interestPaid = 0;
    double budgetInterest = 0; // what the lots' budgets charge
    double netCashAtEnd = 0;   // cash less the line at the end, less the opening cash
    double netReturn = 0;      // the lots' with their interest replaced by that paid
    // Net return over peak borrowing; none without borrowing.
    std::optional<double> returnOnPeak;
};

// What is wrong with a lot: a start outside the years, an input beyond
// its ranges (a head or days of 0 among them); none when it may be
// computed. Names the lot.
std::optional<std::string> lotProblem(const OperationLot& lot, const TRegionalSettings& regional);

// What stops the cash flow (no lot included, a lot that cannot be
// computed, a limit of 0), or none.
std::optional<std::string>
operationProblem(const Operation& operation,
                 const TRegionalSettings& regional = TRegionalSettings::usEnglish());

// The figures of every lot, and the cash flow of those included; no months
// without a lot included.
OperationFigures operationFigures(const Operation& operation);

} // namespace herdcalc
