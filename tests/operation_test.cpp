#include "operation.h"

#include "season.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>

namespace herdcalc {

namespace {

CashTiming everythingAtStart() {
    CashTiming timing;
    for (PaidWhen* when :
         {&timing.pasture, &timing.vet, &timing.tax, &timing.transportToPasture, &timing.fencing,
          &timing.fuel, &timing.salt, &timing.labor, &timing.misc})
        *when = PaidWhen::AtStart;
    return timing;
}

double flowsOf(const OperationFigures& f, CashRow row) {
    double sum = 0;
    for (const CashMonth& month : f.months)
        sum += month.flows[static_cast<size_t>(row)];
    return sum;
}

// A ledger written apart from the model's, for its figures to be checked
// against: the cash of each day, the line drawn below a balance of 0 and
// repaid from any cash above it, its interest accrued every day at the
// rate over 365 and paid (drawn) on the last day of each month, to the end
// of the month of the last event.
struct Event {
    std::chrono::year_month_day day;
    double amount;
};
using MonthKey = std::pair<int, unsigned>;

std::map<MonthKey, double> interestByMonth(const std::vector<Event>& events, double rate) {
    using namespace std::chrono;
    sys_days first = sys_days(events.front().day);
    sys_days last = first;
    for (const Event& e : events) {
        first = std::min(first, sys_days(e.day));
        last = std::max(last, sys_days(e.day));
    }
    const year_month_day lastDay{last};
    last = sys_days(lastDay.year() / lastDay.month() / std::chrono::last);
    std::map<MonthKey, double> interest;
    double cash = 0;
    double line = 0;
    double accrued = 0;
    const auto settle = [&] {
        if (cash < 0) {
            line -= cash;
            cash = 0;
        } else {
            const double repaid = std::min(line, cash);
            line -= repaid;
            cash -= repaid;
        }
    };
    for (sys_days d = first; d <= last; d += days{1}) {
        for (const Event& e : events)
            if (sys_days(e.day) == d) cash += e.amount;
        settle();
        accrued += line * rate / 365;
        const year_month_day today{d};
        if (year_month_day{d + days{1}}.month() != today.month()) {
            interest[{int(today.year()), unsigned(today.month())}] = accrued;
            cash -= accrued;
            accrued = 0;
            settle();
        }
    }
    return interest;
}

double interestOf(const OperationFigures& f, int year, int month) {
    for (const CashMonth& m : f.months)
        if (m.year == year && m.month == month)
            return -m.flows[static_cast<size_t>(CashRow::Interest)];
    return NAN;
}

// The Default Screen's cash by day, written out by hand from its inputs
// with a selling price of $0.40/lb: 100 head of 350 lb at $0.90, 120 days.
std::vector<Event> defaultScreenAt40Cents(std::chrono::year_month_day start, int days) {
    using namespace std::chrono;
    const sys_days first{start};
    std::vector<Event> events{{start, -31500.0 - 200 - 500 - 450}}; // cattle, vet, tax, transport
    // Salt and miscellaneous ($6 a head) spread over the days.
    for (int d = 0; d < days; ++d)
        events.push_back({year_month_day{first + std::chrono::days{d}}, -600.0 / days});
    // Pasture, $9 a head a month of 30 days, paid for each month's days at
    // its end, the last month's too.
    int inMonth = 0;
    for (int d = 0; d < days; ++d) {
        ++inMonth;
        const year_month_day day{first + std::chrono::days{d}};
        const bool monthEnd =
            year_month_day{first + std::chrono::days{d + 1}}.month() != day.month();
        if (d == days - 1 || monthEnd) {
            events.push_back({day.year() / day.month() / std::chrono::last, -30.0 * inMonth});
            inMonth = 0;
        }
    }
    // The sale: 97.5 % of 350 lb and 98 % of the gain, 2 % dead and 2 %
    // commission off, transport to market $5 a head.
    const double weight = 0.975 * 350 + 0.98 * 2.0 * days;
    const year_month_day sale{first + std::chrono::days{days}};
    events.push_back({sale, 0.40 * weight * 100 * 0.96});
    events.push_back({sale, -500.0});
    return events;
}

TInputSet withoutDepreciation() {
    TInputSet inputs = defaultScreen();
    inputs.deprec = 0;
    return inputs;
}

} // namespace

// One lot with every cost paid at the start and cash enough for all of it:
// the cash gained is the budget's net return plus its interest charge
// (plus the depreciation it charges, which is no cash).
TEST(Operation, OneLotsCashIsItsBudgetWithoutTheInterestCharge) {
    for (const TInputSet& inputs : {withoutDepreciation(), defaultScreen()}) {
        Operation operation;
        operation.lots = {{"Default", inputs, Ranges::Designed, {2026, 5, 1}, true}};
        operation.timing = everythingAtStart();
        operation.line = {1e7, 1e7, 0, 0};
        const OperationFigures f = operationFigures(operation);
        const TBudgetResults budget = computeBudget(inputs);
        const double head = inputs.NoHead;
        const double depreciation = calculationValue(inputSpec(InputKey::deprec), inputs.deprec);
        EXPECT_NEAR(f.netCashAtEnd, budget.ttlNetRet + budget.oppCost * head + depreciation, 0.005);
        EXPECT_EQ(f.interestPaid, 0);
        EXPECT_EQ(f.peakBorrowing, 0);
        EXPECT_FALSE(f.returnOnPeak);
        // The figures replace the budget's interest by that paid: none.
        EXPECT_NEAR(f.netReturn, budget.ttlNetRet + budget.oppCost * head, 0.005);
    }
}

// With every cost at the start and no cash of his own, the line carries
// the whole outlay from the first day to the sale: its interest is the
// days times that balance times the rate over 365.
TEST(Operation, TheLinesInterestIsTheDaysTimesTheBalance) {
    const TInputSet inputs = withoutDepreciation();
    Operation operation;
    operation.lots = {{"Default", inputs, Ranges::Designed, {2026, 5, 1}, true}};
    operation.timing = everythingAtStart();
    operation.line = {0, 1e7, 0.09, 0};
    const OperationFigures f = operationFigures(operation);
    const double outlay =
        -(flowsOf(f, CashRow::Cattle) + flowsOf(f, CashRow::Pasture) + flowsOf(f, CashRow::Vet) +
          flowsOf(f, CashRow::Tax) + flowsOf(f, CashRow::Fencing) + flowsOf(f, CashRow::Fuel) +
          flowsOf(f, CashRow::Salt) + flowsOf(f, CashRow::Labor) + flowsOf(f, CashRow::Misc)) +
        calculationValue(inputSpec(InputKey::transToPast), inputs.transToPast) * inputs.NoHead;
    // Each month: its days on the line times the balance, which grows by
    // the interest paid at each month's end. May 1 to the sale.
    double balance = outlay;
    CalendarDate day{2026, 5, 1};
    const int days = static_cast<int>(calculationValue(inputSpec(InputKey::NoDays), inputs.NoDays));
    for (size_t m = 0; m + 1 < f.months.size(); ++m) {
        const int y = f.months[m].year;
        const int mo = f.months[m].month;
        const CalendarDate monthEnd =
            addDays(CalendarDate{mo == 12 ? y + 1 : y, mo % 12 + 1, 1}, -1);
        const int inMonth = daysFrom(day, monthEnd) + 1;
        const double interest = inMonth * balance * 0.09 / 365;
        SCOPED_TRACE(m);
        EXPECT_NEAR(-f.months[m].flows[static_cast<size_t>(CashRow::Interest)], interest, 0.005);
        balance += interest;
        EXPECT_NEAR(f.months[m].line, balance, 0.005);
        day = addDays(monthEnd, 1);
    }
    // The sale day repays the line; the last month's interest is for its
    // days up to the sale, the sale day's balance being 0.
    const int lastDays = daysFrom(day, addDays(CalendarDate{2026, 5, 1}, days));
    EXPECT_NEAR(-f.months.back().flows[static_cast<size_t>(CashRow::Interest)],
                lastDays * balance * 0.09 / 365, 0.005);
    // The most drawn: the outlay and every month's interest, from the last
    // month's end before the sale (120 days: the sale is on 29 August).
    EXPECT_NEAR(f.peakBorrowing, balance, 0.005);
    EXPECT_EQ(addDays(CalendarDate{2026, 5, 1}, days), (CalendarDate{2026, 8, 29}));
    EXPECT_EQ(f.peakDay, (CalendarDate{2026, 7, 31}));
}

// The Default Screen started 1 May 2026 with no cash and a 9 % line: the
// purchase and the costs of the start are drawn on 1 May, and May's
// interest is 31 days of that.
TEST(Operation, TheDefaultScreenOnANinePercentLine) {
    Operation operation;
    operation.lots = {{"Default Screen", defaultScreen(), Ranges::Designed, {2026, 5, 1}, true}};
    operation.line = {0, 1e7, 0.09, 0};
    const OperationFigures f = operationFigures(operation);
    ASSERT_FALSE(f.months.empty());
    const CashMonth& may = f.months.front();
    EXPECT_EQ(may.year, 2026);
    EXPECT_EQ(may.month, 5);
    const double startOutlay = -(may.flows[static_cast<size_t>(CashRow::Cattle)] +
                                 may.flows[static_cast<size_t>(CashRow::Vet)] +
                                 may.flows[static_cast<size_t>(CashRow::Tax)] +
                                 may.flows[static_cast<size_t>(CashRow::TransportToPasture)] +
                                 may.flows[static_cast<size_t>(CashRow::Fencing)]);
    EXPECT_GT(startOutlay, 0);
    // The spread costs and May's pasture come later in the month; the
    // interest of each day is on that day's balance.
    EXPECT_GT(-may.flows[static_cast<size_t>(CashRow::Interest)], 31 * startOutlay * 0.09 / 365);
    EXPECT_NEAR(may.line, -may.net, 0.005);
    EXPECT_NEAR(
        f.netCashAtEnd,
        flowsOf(f, CashRow::Sales) + flowsOf(f, CashRow::Cattle) + flowsOf(f, CashRow::Pasture) +
            flowsOf(f, CashRow::Vet) + flowsOf(f, CashRow::Tax) +
            flowsOf(f, CashRow::TransportToPasture) + flowsOf(f, CashRow::TransportToMarket) +
            flowsOf(f, CashRow::Fencing) + flowsOf(f, CashRow::Fuel) + flowsOf(f, CashRow::Salt) +
            flowsOf(f, CashRow::Labor) + flowsOf(f, CashRow::Misc) + flowsOf(f, CashRow::Interest),
        0.005);
}

// Two copies of one lot a month apart: every row but the interest is the
// lot's own by month plus the same shifted by a month.
TEST(Operation, TwoCopiesAMonthApartAddUp) {
    CashTiming timing = everythingAtStart();
    timing.misc = PaidWhen::AtEnd;
    const OperationLot may{"A", defaultScreen(), Ranges::Designed, {2026, 5, 1}, true};
    OperationLot june = may;
    june.start = {2026, 6, 1};
    Operation one{{may}, timing, {0, 1e7, 0.09, 0}};
    Operation two{{may, june}, timing, {0, 1e7, 0.09, 0}};
    const OperationFigures single = operationFigures(one);
    const OperationFigures both = operationFigures(two);
    ASSERT_EQ(both.months.size(), single.months.size() + 1);
    for (size_t m = 0; m < both.months.size(); ++m)
        for (int r = 0; r < kCashRows; ++r) {
            if (static_cast<CashRow>(r) == CashRow::Interest) continue;
            const double own = m < single.months.size() ? single.months[m].flows[r] : 0;
            const double shifted = m >= 1 ? single.months[m - 1].flows[r] : 0;
            EXPECT_NEAR(both.months[m].flows[r], own + shifted, 1e-6) << m << " " << r;
        }
    // May is the first lot's alone; later the first lot's profit pays down
    // the second's borrowing, so the two cost less than twice one.
    EXPECT_NEAR(both.months[0].line, single.months[0].line, 1e-6);
    EXPECT_GT(both.interestPaid, single.interestPaid);
    EXPECT_LT(both.interestPaid, 2 * single.interestPaid);
}

// Over the limit the figures are still there, and the month says by how much.
TEST(Operation, ALotOverTheLimitMarksItsMonths) {
    Operation operation;
    operation.lots = {{"A", defaultScreen(), Ranges::Designed, {2026, 5, 1}, true}};
    operation.line = {0, 1000, 0.09, 0};
    const OperationFigures f = operationFigures(operation);
    EXPECT_TRUE(f.months.front().overLimit());
    EXPECT_NEAR(f.months.front().overBy, f.months.front().peakLine - 1000, 1e-9);
    EXPECT_GT(f.interestPaid, 0);
    operation.line.limit = 0;
    EXPECT_EQ(operationProblem(operation).value_or(""), "The line limit must be above $0.");
    operation.lots.front().included = false;
    operation.line.limit = 1000;
    EXPECT_EQ(operationProblem(operation).value_or(""),
              "The operation has no lot included: add a saved case or tick one.");
}

// A lot whose sale leaves the line drawn is charged interest every day to
// the end of the last month shown, not to its sale day: the Default Screen
// at $0.40/lb from 1 May 2026 on a 9 % line pays $264.90 in August (to its
// sale on 29 August it was $257.43). A one-day lot bought 30 April 2027
// pays May's 31 days, not the sale day's one.
TEST(Operation, InterestRunsToTheEndOfTheLastMonth) {
    using namespace std::chrono;
    TInputSet inputs = defaultScreen();
    inputs.sellPrice = 40;
    Operation operation{
        {{"At 40 cents", inputs, Ranges::Designed, {2026, 5, 1}, true}}, {}, {0, 1e7, 0.09, 0}};
    OperationFigures f = operationFigures(operation);
    std::map<MonthKey, double> apart =
        interestByMonth(defaultScreenAt40Cents(2026y / May / 1, 120), 0.09);
    ASSERT_EQ(f.months.size(), 4u);
    EXPECT_EQ(f.lastDay, (CalendarDate{2026, 8, 31}));
    EXPECT_NEAR(interestOf(f, 2026, 8), 264.90, 0.005);
    for (int month = 5; month <= 8; ++month)
        EXPECT_NEAR(interestOf(f, 2026, month), apart.at({2026, unsigned(month)}), 0.005) << month;
    EXPECT_GT(f.lineAtEnd, 0);

    inputs.NoDays = 1;
    operation.lots = {{"One day", inputs, Ranges::Designed, {2027, 4, 30}, true}};
    f = operationFigures(operation);
    apart = interestByMonth(defaultScreenAt40Cents(2027y / April / 30, 1), 0.09);
    ASSERT_EQ(f.months.size(), 2u);
    EXPECT_NEAR(interestOf(f, 2027, 4), apart.at({2027, 4u}), 0.005);
    EXPECT_NEAR(interestOf(f, 2027, 5), apart.at({2027, 5u}), 0.005);
    // The line stands from the sale on 1 May to the 31st: 31 days of it.
    const double may = interestOf(f, 2027, 5);
    EXPECT_NEAR(may, 31 * (f.lineAtEnd - may) * 0.09 / 365, 0.005);
}

// No lot included: every lot keeps its figures (the table shows them), and
// there are no months.
TEST(Operation, LotsLeftOutKeepTheirFigures) {
    Operation operation;
    operation.lots = {{"A", defaultScreen(), Ranges::Designed, {2026, 5, 1}, false},
                      {"B", defaultScreen(), Ranges::Designed, {2026, 6, 1}, false}};
    const OperationFigures f = operationFigures(operation);
    ASSERT_EQ(f.lots.size(), 2u);
    EXPECT_EQ(f.lots[1].head, 100);
    EXPECT_EQ(f.lots[1].sale, (CalendarDate{2026, 9, 29}));
    EXPECT_TRUE(f.months.empty());
    EXPECT_EQ(operationProblem(operation).value_or(""),
              "The operation has no lot included: add a saved case or tick one.");
}

// One range of years for a lot's start, the figures and the file; a lot
// outside it, or with an input beyond its ranges, is named with the value.
TEST(Operation, ALotOutsideItsRangesIsNamed) {
    struct Case {
        CalendarDate start;
        int32_t head;
        const char* problem; // none: computed
    };
    for (const Case& c : {
             Case{{1900, 1, 1}, 100, nullptr},
             Case{{2199, 12, 31}, 100, nullptr},
             Case{{1899, 12, 31},
                  100,
                  "The lot \"Spring\" starts on 31 Dec 1899, outside the years 1900 to 2199."},
             Case{{9026, 5, 1},
                  100,
                  "The lot \"Spring\" starts on 1 May 9026, outside the years 1900 to 2199."},
             Case{{2026, 2, 31}, 100, "The lot \"Spring\" has no start date of the calendar."},
             Case{{2026, 5, 1},
                  0,
                  "The lot \"Spring\": Number of head 0 head is below its least, 1 head."},
             Case{{2026, 5, 1},
                  1001,
                  "The lot \"Spring\": Number of head 1,001 head is above its most, 1,000 head."},
         }) {
        TInputSet inputs = defaultScreen();
        inputs.NoHead = c.head;
        const Operation operation{{{"Spring", inputs, Ranges::Designed, c.start, true}}, {}, {}};
        const std::optional<std::string> problem = operationProblem(operation);
        EXPECT_EQ(problem.value_or("none"), c.problem ? c.problem : "none");
        // A lot not computed books nothing: no month columns for 9026.
        if (c.problem && c.head == 100) {
            EXPECT_TRUE(operationFigures(operation).months.empty());
        }
    }
}

} // namespace herdcalc
