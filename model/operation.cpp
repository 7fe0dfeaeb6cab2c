/*
 * Works out the cash flow and borrowing of several lots of cattle that share one operating line.
 * operationFigures computes each lot's budget, finds the span from the first start to the end of
 * the last sale's month, and books the included lots into a Ledger of daily amounts by row.
 * runTheLine then walks that ledger day by day, drawing, repaying and charging interest, and
 * closes a CashMonth at each month's end. operationProblem and lotProblem give the reasons to
 * refuse an operation; operationFigures does not call them and itself skips only lots left out or
 * with an unusable start date.
 */
#include "operation.h"

#include "analysis.h"
#include "season.h"

#include <algorithm>
#include <cmath>

namespace herdcalc {

namespace {

// Indexed by the value of CashRow, so the order must follow that enum. A row added without a name
// here would leave a null pointer.
constexpr const char* kRowNames[kCashRows] = {"Cattle purchases",
                                              "Pasture",
                                              "Vet and medicine",
                                              "Tax",
                                              "Transport to pasture",
                                              "Fencing",
                                              "Fuel",
                                              "Salt and minerals",
                                              "Labor",
                                              "Miscellaneous",
                                              "Sales (net of commission)",
                                              "Transport to market",
                                              "Interest paid on the line"};

// Each entry points at its OperatingLine member, so one loop can handle them all. The rate is held
// as a fraction: runTheLine multiplies by it directly and operationProblem wants 0 to 1, while its
// entry here has the factor 100 and bounds of 0 to 100.
constexpr std::array<LineSetting, 4> kLineSettings{{
    {"openingCash", "Opening cash", true, &OperatingLine::openingCash, 1, -1e9, 1e9},
    {"limit", "Line limit", true, &OperatingLine::limit, 1, 1, 1e10},
    {"rate", "Interest rate on the line", false, &OperatingLine::rate, 100, 0, 100},
    {"minimumCash", "Minimum cash balance", true, &OperatingLine::minimumCash, 1, 0, 1e9},
}};

// The costs whose day of payment can be chosen. Cattle purchases, sales and transport to market
// are absent because bookLot ties them to the start or the sale.
constexpr std::array<TimingSetting, 9> kTimingSettings{{
    {"pasture", "Pasture", &CashTiming::pasture, true},
    {"vet", "Vet and medicine", &CashTiming::vet, false},
    {"tax", "Tax", &CashTiming::tax, false},
    {"transportToPasture", "Transport to pasture", &CashTiming::transportToPasture, false},
    {"fencing", "Fencing", &CashTiming::fencing, false},
    {"fuel", "Fuel", &CashTiming::fuel, false},
    {"salt", "Salt and minerals", &CashTiming::salt, false},
    {"labor", "Labor", &CashTiming::labor, false},
    {"misc", "Miscellaneous", &CashTiming::misc, false},
}};
// Names and keys are both indexed by the value of PaidWhen; the two lists must keep the same order
// as that enum.
constexpr const char* kWhenNames[] = {"At the start", "Monthly", "Spread over the days",
                                      "At the sale"};
constexpr const char* kWhenKeys[] = {"start", "monthly", "spread", "end"};

// The month must be 1 to 12, since it indexes the table. 2000 is a leap year, 1900 is not.
int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

CalendarDate endOfMonth(const CalendarDate& date) {
    return {date.year, date.month, daysInMonth(date.year, date.month)};
}

// The cash of every day, by row, from the first start to the end of the
// last month; days by their number from the first, so that booking a lot
// does no calendar arithmetic day by day.
class Ledger {
public:
    Ledger(const CalendarDate& first, const CalendarDate& last) : m_first(first) {
        // Both end days are counted: 1 to 31 March is 30 days apart but needs 31 entries.
        const size_t count = static_cast<size_t>(daysFrom(first, last)) + 1;
        m_days.resize(count);
        m_monthEnds.resize(count);
        CalendarDate date = first;
        for (size_t d = 0; d < count; ++d) {
            m_monthEnds[d] = date.day == daysInMonth(date.year, date.month);
            // The calendar is walked once here; afterwards a month's end is a lookup. December
            // gives 12 % 12 + 1 = 1 and moves on the year.
            date = m_monthEnds[d] ? CalendarDate{date.month == 12 ? date.year + 1 : date.year,
                                                 date.month % 12 + 1, 1}
                                  : CalendarDate{date.year, date.month, date.day + 1};
        }
    }
    int dayOf(const CalendarDate& date) const { return daysFrom(m_first, date); }
    // Amounts add up, so lots may share a day and a row. The day is not checked against the
    // ledger's size: it must come from a date between the first and last day.
    void add(int day, CashRow row, double amount) {
        m_days[static_cast<size_t>(day)][static_cast<size_t>(row)] += amount;
    }
    // An amount spread over days [from, from + days), a share each day.
    void spread(int from, int days, CashRow row, double amount) {
        // The last share falls on the day before from + days: $300 over 150 days books $2 on each
        // of days 0 to 149 from the start.
        for (int d = 0; d < days; ++d)
            add(from + d, row, amount / days);
    }
    bool monthEnd(size_t day) const { return m_monthEnds[day]; }
    // The last day of the month of a day.
    int endOfMonthOf(int day) const {
        // Ends only because the ledger's last day is a month's end, which operationFigures sees to
        // by passing endOfMonth.
        while (!m_monthEnds[static_cast<size_t>(day)])
            ++day;
        return day;
    }
    size_t size() const { return m_days.size(); }
    const std::array<double, kCashRows>& day(size_t d) const { return m_days[d]; }

private:
    CalendarDate m_first;
    std::vector<std::array<double, kCashRows>> m_days;
    std::vector<bool> m_monthEnds;
};

// Takes a cost as a positive amount and books it as cash out. The days on pasture are start to
// start + days - 1; start + days is the day of sale.
void book(Ledger& ledger, int start, int days, PaidWhen when, CashRow row, double amount) {
    if (amount == 0) return;
    switch (when) {
    case PaidWhen::AtStart:
        ledger.add(start, row, -amount);
        break;
    case PaidWhen::AtEnd:
        ledger.add(start + days, row, -amount);
        break;
    case PaidWhen::Spread:
        ledger.spread(start, days, row, -amount);
        break;
    case PaidWhen::Monthly: {
        // Each month's days on pasture, paid on the month's last day, the
        // last month's too (the cash flow runs to its end).
        int inMonth = 0;
        for (int d = 0; d < days; ++d) {
            ++inMonth;
            // $300 over 30 days from 20 March: 12 days fall in March, so $120 is paid on 31 March,
            // and the other 18 put $180 on 30 April, after the sale on 19 April. The day counts
            // add up to days, so the shares add up to the amount.
            if (d == days - 1 || ledger.monthEnd(static_cast<size_t>(start + d))) {
                ledger.add(ledger.endOfMonthOf(start + d), row, -amount * inMonth / days);
                inMonth = 0;
            }
        }
        break;
    }
    }
}

// A lot's figures from its budget.
LotCash lotCash(const OperationLot& lot, const BudgetValues& v, const TBudgetResults& results) {
    LotCash cash;
    cash.head = v[static_cast<int>(InputKey::NoHead)];
    // Budget values are doubles, but the ledger needs whole days; the sale date below follows from
    // the rounded count.
    cash.days = static_cast<int>(std::lround(v[static_cast<int>(InputKey::NoDays)]));
    cash.sale = addDays(lot.start, cash.days);
    cash.netReturnPerHead = results.netRet;
    cash.netReturn = results.ttlNetRet;
    // The total for the lot, which operationFigures adds back to the net return so that the line's
    // real interest can take its place.
    cash.budgetInterest = results.oppCost * cash.head;
    return cash;
}

// Books one lot's cash.
void bookLot(Ledger& ledger, const OperationLot& lot, const LotCash& cash, const BudgetValues& v,
             const TBudgetResults& results, const CashTiming& timing) {
    const auto value = [&v](InputKey key) { return v[static_cast<int>(key)]; };
    const double n = cash.head;
    const int days = cash.days;
    const int start = ledger.dayOf(lot.start);
    ledger.add(start, CashRow::Cattle, -value(InputKey::purchPrice) * value(InputKey::PurchWt) * n);
    // The charge is for a month of 30 days: $30 a head for 150 days and 100 head is 30 / 30 * 150
    // * 100 = $15,000.
    book(ledger, start, days, timing.pasture, CashRow::Pasture,
         value(InputKey::pastChg) / 30.0 * days * n);
    book(ledger, start, days, timing.vet, CashRow::Vet, value(InputKey::vet) * n);
    book(ledger, start, days, timing.tax, CashRow::Tax, value(InputKey::tax) * n);
    book(ledger, start, days, timing.transportToPasture, CashRow::TransportToPasture,
         value(InputKey::transToPast) * n);
    // Fencing, fuel and labor are amounts for the whole lot and are not multiplied by the head,
    // unlike the costs around them.
    book(ledger, start, days, timing.fencing, CashRow::Fencing, value(InputKey::fence));
    book(ledger, start, days, timing.fuel, CashRow::Fuel, value(InputKey::fuel));
    book(ledger, start, days, timing.salt, CashRow::Salt, value(InputKey::salt) * n);
    book(ledger, start, days, timing.labor, CashRow::Labor, value(InputKey::labor));
    book(ledger, start, days, timing.misc, CashRow::Misc, value(InputKey::misc) * n);
    // The sale: the head bought less the dead, the commission charged as
    // the budget charges it, transport to market beside it.
    const double sold = value(InputKey::sellPrice) * results.SalesWt * n;
    // Both shares are taken from the full value, not one after the other: a death loss of 0.01 and
    // a commission of 0.02 leave 0.97 of it.
    ledger.add(start + days, CashRow::Sales,
               sold * (1.0 - value(InputKey::deathLoss) - value(InputKey::saleComm)));
    ledger.add(start + days, CashRow::TransportToMarket, -value(InputKey::transToSell) * n);
}

static_assert(kFirstOperationYear == 1900 && kLastOperationYear == 2199,
              "the refusal below names the years");

std::string quotedName(const OperationLot& lot) {
    return "The lot \"" + lot.name + "\"";
}

// The line day by day over the ledger: drawn below the minimum, repaid
// from cash above it, its interest accrued daily and paid at each month's
// end (drawn if need be).
void runTheLine(const Ledger& ledger, const CalendarDate& first, const OperatingLine& settings,
                OperationFigures& f) {
    double cash = settings.openingCash;
    double line = 0;
    double accrued = 0;
    // Afterwards cash is at least the minimum, and while anything is owed it is exactly the
    // minimum. With a minimum of $1,000, cash of $400 draws $600; cash of $1,800 later repays that
    // and leaves $1,200. The limit does not stop a draw.
    const auto settle = [&] {
        if (cash < settings.minimumCash) {
            line += settings.minimumCash - cash; // drawn
            cash = settings.minimumCash;
        } else if (line > 0) {
            const double repaid = std::min(line, cash - settings.minimumCash);
            line -= repaid;
            cash -= repaid;
        }
    };
    CashMonth month;
    CalendarDate date = first;
    for (size_t d = 0; d < ledger.size(); ++d) {
        // Year 0 marks a month just begun, after the reset at the last month's end.
        if (month.year == 0) {
            month.year = date.year;
            month.month = date.month;
        }
        const std::array<double, kCashRows>& flows = ledger.day(d);
        for (size_t r = 0; r < flows.size(); ++r) {
            month.flows[r] += flows[r];
            cash += flows[r];
        }
        // Settled once all of the day's flows are in, so a sale can pay for a purchase on the same
        // day without a draw.
        settle();
        // Charged on the balance after the day's settling, over 365 days in leap years too:
        // $36,500 at 0.10 accrues $10 a day. It is kept apart from the line until the month's end,
        // so it does not compound within the month.
        accrued += line * settings.rate / 365.0;
        const bool monthEnd = ledger.monthEnd(d);
        if (monthEnd) {
            // The month's interest is paid from cash, drawn if need be.
            month.flows[static_cast<size_t>(CashRow::Interest)] -= accrued;
            cash -= accrued;
            f.interestPaid += accrued;
            accrued = 0;
            // Paying the interest may have taken cash below the minimum, so the line is settled
            // again before the peak and the month's balances are read.
            settle();
        }
        // A strict comparison keeps the first day on which the peak was reached.
        if (line > f.peakBorrowing) {
            f.peakBorrowing = line;
            f.peakDay = date;
        }
        month.peakLine = std::max(month.peakLine, line);
        month.overBy = std::max(month.overBy, line - settings.limit);
        if (monthEnd) {
            // The interest row is already among the flows, so net includes it. Draws and
            // repayments are not flows and show only in cash and line.
            for (double flow : month.flows)
                month.net += flow;
            month.cash = cash;
            month.line = line;
            f.months.push_back(month);
            month = {};
            date = {date.month == 12 ? date.year + 1 : date.year, date.month % 12 + 1, 1};
        } else {
            ++date.day;
        }
    }
    f.lineAtEnd = line;
    // Taking off what is still owed leaves the sum of all flows, interest included, whatever was
    // borrowed on the way.
    f.netCashAtEnd = cash - line - settings.openingCash;
}

} // namespace

bool isCalendarDay(const CalendarDate& date) {
    // The month is tested before daysInMonth uses it as an index.
    return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= daysInMonth(date.year, date.month);
}

bool isOperationDate(const CalendarDate& date) {
    return isCalendarDay(date) && date.year >= kFirstOperationYear &&
           date.year <= kLastOperationYear;
}

const char* cashRowName(CashRow row) {
    return kRowNames[static_cast<int>(row)];
}

const std::array<TimingSetting, 9>& timingSettings() {
    return kTimingSettings;
}

const char* paidWhenName(PaidWhen when) {
    return kWhenNames[static_cast<int>(when)];
}

const char* paidWhenKey(PaidWhen when) {
    return kWhenKeys[static_cast<int>(when)];
}

const std::array<LineSetting, 4>& lineSettings() {
    return kLineSettings;
}

std::optional<std::string> lotProblem(const OperationLot& lot, const TRegionalSettings& regional) {
    // The date must exist before the next test can write it out with dateText.
    if (!isCalendarDay(lot.start)) return quotedName(lot) + " has no start date of the calendar.";
    if (!isOperationDate(lot.start))
        return quotedName(lot) + " starts on " + dateText(lot.start, regional) +
               ", outside the years 1900 to 2199.";
    for (int i = 0; i < kInputCount; ++i) {
        const InputSpec& input = inputSpec(i, lot.ranges);
        const int32_t position = lot.positions[i];
        // Both limits are allowed. They come from the lot's own ranges, so the same position can
        // pass in one lot and fail in another. The first input outside its limits ends the search.
        if (position >= input.min && position <= input.max) continue;
        const bool below = position < input.min;
        return quotedName(lot) + ": " + std::string(input.shortName) + " " +
               inputValueText(input, shownValue(input, position), 0, regional) + " is " +
               (below ? "below its least, " : "above its most, ") +
               inputValueText(input, shownValue(input, below ? input.min : input.max), 0,
                              regional) +
               ".";
    }
    return std::nullopt;
}

std::optional<std::string> operationProblem(const Operation& operation,
                                            const TRegionalSettings& regional) {
    // Also true of an empty list, so an operation without lots gets the same message.
    if (std::none_of(operation.lots.begin(), operation.lots.end(),
                     [](const OperationLot& lot) { return lot.included; }))
        return "The operation has no lot included: add a saved case or tick one.";
    // Lots left out are checked too, because operationFigures still computes a budget for them.
    for (const OperationLot& lot : operation.lots)
        if (std::optional<std::string> problem = lotProblem(lot, regional)) return problem;
    // Written as negations, this test and the next also refuse a NaN.
    if (!(operation.line.limit > 0)) return "The line limit must be above $0.";
    if (!(operation.line.rate >= 0 && operation.line.rate <= 1))
        return "The line's interest rate lies between 0 and 100 %.";
    return std::nullopt;
}

OperationFigures operationFigures(const Operation& operation) {
    OperationFigures f;
    std::vector<BudgetValues> values;
    std::vector<TBudgetResults> results;
    std::optional<CalendarDate> first;
    CalendarDate last{};
    // values, results and f.lots get one entry for each lot, included or not, so that the booking
    // loop below can use one index for all of them.
    for (const OperationLot& lot : operation.lots) {
        values.push_back(budgetValues(lot.positions, lot.ranges));
        results.push_back(computeBudgetOfValues(values.back()));
        f.lots.push_back(lotCash(lot, values.back(), results.back()));
        // A lot that cannot be computed (its start outside the calendar)
        // keeps its row; its cash counts for nothing.
        if (!lot.included || !isOperationDate(lot.start)) continue;
        if (!first || daysFrom(*first, lot.start) < 0) first = lot.start;
        // Year 0 means no sale date has been seen yet. The latest sale need not belong to the lot
        // that starts last.
        if (last.year == 0 || daysFrom(last, f.lots.back().sale) > 0) last = f.lots.back().sale;
    }
    // With no lot to book, the rows of the lots are returned and the other figures keep their
    // defaults.
    if (!first) return f;
    // Monthly costs of the last month are booked on its last day, after the sale, and runTheLine
    // pays interest and stores a month only at a month's end.
    f.lastDay = endOfMonth(last);
    Ledger counted(*first, f.lastDay);
    for (size_t i = 0; i < operation.lots.size(); ++i) {
        const OperationLot& lot = operation.lots[i];
        if (!lot.included || !isOperationDate(lot.start)) continue;
        bookLot(counted, lot, f.lots[i], values[i], results[i], operation.timing);
        f.budgetInterest += f.lots[i].budgetInterest;
        // The budget's own interest charge is added back here and the interest paid on the line is
        // taken off below. A net return of $5,000 after $2,000 of budget interest, with $1,200
        // paid on the line, becomes $5,800.
        f.netReturn += f.lots[i].netReturn + f.lots[i].budgetInterest;
    }
    runTheLine(counted, *first, operation.line, f);
    // Must follow runTheLine, which fills in interestPaid and peakBorrowing.
    f.netReturn -= f.interestPaid;
    // Without borrowing there is nothing to divide by, and returnOnPeak keeps its default.
    if (f.peakBorrowing > 0) f.returnOnPeak = f.netReturn / f.peakBorrowing;
    return f;
}

} // namespace herdcalc
