#include "operation.h"

#include "season.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace herdcalc {

namespace {

constexpr const char* kRowNames[kCashRows] = {"Cattle purchases",
                                              "Pasture",
                                              "Vet and medicine",
                                              "Tax",
                                              "Transport",
                                              "Fencing",
                                              "Fuel",
                                              "Salt and minerals",
                                              "Labor",
                                              "Misc.",
                                              "Sales (net of commission)",
                                              "Interest paid"};

bool lastDayOfMonth(const CalendarDate& date) {
    return addDays(date, 1).month != date.month;
}

// The cash of every day, by row, from the first start to the last sale.
class Ledger {
public:
    explicit Ledger(const CalendarDate& first) : m_first(first) {}
    void add(const CalendarDate& date, CashRow row, double amount) {
        const int day = daysFrom(m_first, date);
        if (static_cast<size_t>(day) >= m_days.size()) m_days.resize(static_cast<size_t>(day) + 1);
        m_days[static_cast<size_t>(day)][static_cast<size_t>(row)] += amount;
    }
    // An amount spread over days [from, from + days), a share each day.
    void spread(const CalendarDate& from, int days, CashRow row, double amount) {
        for (int d = 0; d < days; ++d)
            add(addDays(from, d), row, amount / days);
    }
    size_t size() const { return m_days.size(); }
    const std::array<double, kCashRows>& day(size_t d) const { return m_days[d]; }

private:
    CalendarDate m_first;
    std::vector<std::array<double, kCashRows>> m_days;
};

void book(Ledger& ledger, const CalendarDate& start, int days, PaidWhen when, CashRow row,
          double amount) {
    if (amount == 0) return;
    switch (when) {
    case PaidWhen::AtStart:
        ledger.add(start, row, -amount);
        break;
    case PaidWhen::AtEnd:
        ledger.add(addDays(start, days), row, -amount);
        break;
    case PaidWhen::Spread:
        ledger.spread(start, days, row, -amount);
        break;
    case PaidWhen::Monthly: {
        // Each month's days on pasture, paid on its last day (or the sale day).
        int inMonth = 0;
        for (int d = 0; d < days; ++d) {
            const CalendarDate date = addDays(start, d);
            ++inMonth;
            if (lastDayOfMonth(date) || d == days - 1) {
                const CalendarDate paid = d == days - 1 ? addDays(start, days) : date;
                ledger.add(paid, row, -amount * inMonth / days);
                inMonth = 0;
            }
        }
        break;
    }
    }
}

// Books one lot's cash; its figures from the budget.
LotCash bookLot(Ledger& ledger, const OperationLot& lot, const CashTiming& timing) {
    const BudgetValues v = budgetValues(lot.positions, lot.ranges);
    const auto value = [&v](InputKey key) { return v[static_cast<int>(key)]; };
    const TBudgetResults results = computeBudget(lot.positions, lot.ranges);
    LotCash cash;
    cash.head = value(InputKey::NoHead);
    cash.days = static_cast<int>(std::lround(value(InputKey::NoDays)));
    cash.sale = addDays(lot.start, cash.days);
    cash.netReturnPerHead = results.netRet;
    cash.netReturn = results.ttlNetRet;
    cash.budgetInterest = results.oppCost * cash.head;
    const double n = cash.head;
    const int days = cash.days;
    ledger.add(lot.start, CashRow::Cattle,
               -value(InputKey::purchPrice) * value(InputKey::PurchWt) * n);
    book(ledger, lot.start, days, timing.pasture, CashRow::Pasture,
         value(InputKey::pastChg) / 30.0 * days * n);
    book(ledger, lot.start, days, timing.vet, CashRow::Vet, value(InputKey::vet) * n);
    book(ledger, lot.start, days, timing.tax, CashRow::Tax, value(InputKey::tax) * n);
    book(ledger, lot.start, days, timing.transportToPasture, CashRow::Transport,
         value(InputKey::transToPast) * n);
    book(ledger, lot.start, days, timing.fencing, CashRow::Fencing, value(InputKey::fence));
    book(ledger, lot.start, days, timing.fuel, CashRow::Fuel, value(InputKey::fuel));
    book(ledger, lot.start, days, timing.salt, CashRow::Salt, value(InputKey::salt) * n);
    book(ledger, lot.start, days, timing.labor, CashRow::Labor, value(InputKey::labor));
    book(ledger, lot.start, days, timing.misc, CashRow::Misc, value(InputKey::misc) * n);
    // The sale: the head bought less the dead, the commission charged as
    // the budget charges it, transport to market out of it.
    const double value_ = value(InputKey::sellPrice) * results.SalesWt * n;
    ledger.add(cash.sale, CashRow::Sales,
               value_ * (1.0 - value(InputKey::deathLoss) - value(InputKey::saleComm)));
    ledger.add(cash.sale, CashRow::Transport, -value(InputKey::transToSell) * n);
    return cash;
}

} // namespace

const char* cashRowName(CashRow row) {
    return kRowNames[static_cast<int>(row)];
}

std::optional<std::string> operationProblem(const Operation& operation) {
    if (std::none_of(operation.lots.begin(), operation.lots.end(),
                     [](const OperationLot& lot) { return lot.included; }))
        return "The operation has no lot included: add a saved case or tick one.";
    if (!(operation.line.limit > 0)) return "The line limit must be above $0.";
    if (!(operation.line.rate >= 0 && operation.line.rate <= 1))
        return "The line's interest rate lies between 0 and 100 %.";
    return std::nullopt;
}

OperationFigures operationFigures(const Operation& operation) {
    OperationFigures f;
    std::optional<CalendarDate> first;
    for (const OperationLot& lot : operation.lots)
        if (lot.included && (!first || daysFrom(*first, lot.start) < 0)) first = lot.start;
    if (!first) return f;
    Ledger counted(*first);
    for (const OperationLot& lot : operation.lots) {
        if (!lot.included) {
            // Its figures for its row; its cash counts for nothing.
            Ledger apart(lot.start);
            f.lots.push_back(bookLot(apart, lot, operation.timing));
            continue;
        }
        const LotCash cash = bookLot(counted, lot, operation.timing);
        f.budgetInterest += cash.budgetInterest;
        f.netReturn += cash.netReturn + cash.budgetInterest;
        f.lots.push_back(cash);
    }

    const OperatingLine& settings = operation.line;
    double cash = settings.openingCash;
    double line = 0;
    double accrued = 0;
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
    for (size_t d = 0; d < counted.size(); ++d) {
        const CalendarDate date = addDays(*first, static_cast<int>(d));
        if (month.year == 0) {
            month = {};
            month.year = date.year;
            month.month = date.month;
        }
        for (int r = 0; r < kCashRows; ++r) {
            month.flows[static_cast<size_t>(r)] += counted.day(d)[static_cast<size_t>(r)];
            cash += counted.day(d)[static_cast<size_t>(r)];
        }
        settle();
        accrued += line * settings.rate / 365.0;
        const bool last = d + 1 == counted.size();
        if (lastDayOfMonth(date) || last) {
            // The month's interest is paid from cash, drawn if need be.
            month.flows[static_cast<size_t>(CashRow::Interest)] -= accrued;
            cash -= accrued;
            f.interestPaid += accrued;
            accrued = 0;
            settle();
        }
        if (line > f.peakBorrowing) {
            f.peakBorrowing = line;
            f.peakDay = date;
        }
        month.peakLine = std::max(month.peakLine, line);
        month.overBy = std::max(month.overBy, line - settings.limit);
        if (lastDayOfMonth(date) || last) {
            for (double flow : month.flows)
                month.net += flow;
            month.cash = cash;
            month.line = line;
            f.months.push_back(month);
            month = {};
        }
    }
    f.netCashAtEnd = cash - line - settings.openingCash;
    f.netReturn -= f.interestPaid;
    if (f.peakBorrowing > 0) f.returnOnPeak = f.netReturn / f.peakBorrowing;
    return f;
}

} // namespace herdcalc
