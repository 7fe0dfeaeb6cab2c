#include "operation.h"

#include "season.h"

#include <gtest/gtest.h>

#include <cmath>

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
                                 may.flows[static_cast<size_t>(CashRow::Transport)] +
                                 may.flows[static_cast<size_t>(CashRow::Fencing)]);
    EXPECT_GT(startOutlay, 0);
    // The spread costs and May's pasture come later in the month; the
    // interest of each day is on that day's balance.
    EXPECT_GT(-may.flows[static_cast<size_t>(CashRow::Interest)], 31 * startOutlay * 0.09 / 365);
    EXPECT_NEAR(may.line, -may.net, 0.005);
    EXPECT_NEAR(
        f.netCashAtEnd,
        flowsOf(f, CashRow::Sales) + flowsOf(f, CashRow::Cattle) + flowsOf(f, CashRow::Pasture) +
            flowsOf(f, CashRow::Vet) + flowsOf(f, CashRow::Tax) + flowsOf(f, CashRow::Transport) +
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

} // namespace herdcalc
