/*
 * Checks the path from a lot's dated events to the figures and sentences shown for it. closeoutOf
 * sums the events up to a given date in whole cents, and closeoutRows and closeoutCostRows turn
 * that into rows. actualInputs restates the same closeout as budget inputs, which compareWithPlan
 * sets against the plan, splitting the difference in net return into one part for each input. One
 * fixture has figures worked by hand, the other books exactly what its plan charges. Open lots
 * come last, where the plan supplies what has not happened yet.
 */
#include "closeout.h"
#include "lotevents.h"

#include <gtest/gtest.h>

#include <random>

using namespace herdcalc;
using namespace herdcalc::testing;
using K = InputKey;

namespace {

const TRegionalSettings kUs = TRegionalSettings::usEnglish();

// Whatever is not set here stays as in kUs.
TRegionalSettings german() {
    TRegionalSettings rs = kUs;
    rs.currencySymbol = "€";
    rs.positiveMoneyForm = 3;
    rs.negativeMoneyForm = 8;
    rs.thousandsSeparator = ".";
    rs.decimalSeparator = ",";
    return rs;
}

// 100 head bought 1 Apr 2026 at 450 lb and $2.50/lb, two deaths, 98 sold
// 29 Aug 2026 at 765 lb and $2.30/lb, no interest.
struct WorkedLot {
    // The last argument is true for the lots whose closeout is final and false for the open ones
    // further down, which are projected.
    Lot lot = lotOf("Worked closeout", {2026, 4, 1}, defaultScreen(), Ranges::Today, true);
    // Amounts are in cents and prices in cents a pound. The purchase weight is given in whole
    // pounds but the sale weight in hundredths, so 76500 is 765 lb; the 200 after it is the 2 %
    // commission. The sale must stay last, because tests below change it through events.back().
    std::vector<LotEvent> events = {
        purchaseOf({2026, 4, 1}, 100, 450, 250),
        amountOf(EventKind::FreightIn, {2026, 4, 1}, 120000),
        amountOf(EventKind::Processing, {2026, 4, 2}, 180000),
        amountOf(EventKind::Treatment, {2026, 4, 20}, 36000, 12),
        headOf(EventKind::Death, {2026, 5, 20}, 1, "pneumonia"),
        headOf(EventKind::Death, {2026, 6, 3}, 1, "lightning"),
        costOf({2026, 4, 1}, CostCategory::Pasture, 1400000),
        costOf({2026, 6, 1}, CostCategory::SaltMinerals, 150000),
        saleOf({2026, 8, 29}, 98, 76500, 230, 0, 200, 100000),
    };
};

// A label that is not found gives a text naming it, so a renamed row fails the comparison with a
// readable message.
std::string rowText(const std::vector<CloseoutRow>& rows, const std::string& label) {
    for (const CloseoutRow& row : rows)
        if (row.label == label) return row.text;
    return "(no row " + label + ")";
}

} // namespace

TEST(Closeout, WorkedCloseoutToTheCent) {
    const WorkedLot w;
    const Closeout c = closeoutOf(w.lot, w.events, {2026, 9, 1});
    EXPECT_FALSE(c.projected);
    // 98 head x 765 lb x $2.30 = $172,431.00.
    EXPECT_EQ(c.revenue, 17243100);
    EXPECT_EQ(c.costs[static_cast<size_t>(CloseoutCost::Cattle)], 11250000);
    EXPECT_EQ(c.costs[static_cast<size_t>(CloseoutCost::SaleCommission)], 344862);
    // In dollars: 1,200 freight in, 1,800 processing, 360 treatment, 14,000 pasture, 1,500 salt
    // and minerals, 3,448.62 commission and 1,000 transport to market.
    EXPECT_EQ(c.costsButCattle(), 2330862);
    EXPECT_EQ(c.totalCost(), 13580862);
    EXPECT_EQ(c.netReturn(), 3662238);
    // Pounds sold less pounds bought, 98 x 765 - 100 x 450, so the purchase weight of the two dead
    // counts against the gain.
    EXPECT_DOUBLE_EQ(c.poundsGained(), 29970);

    struct Expected {
        const char* label;
        const char* text;
    };
    // The divisor differs from row to row. The net return of $36,622.38 is $366.22 over the 100
    // head in but $373.70 over the 98 sold, and the breakeven is the total cost over the 749.70
    // cwt sold. The days are those of the head sold: counting the deaths after 49 and 63 days
    // would bring 150 down to about 148.
    const Expected expected[] = {
        {"Head in", "100"},
        {"Head out", "98"},
        {"Head dead", "2"},
        {"Death loss", "2.0 %"},
        {"Head treated", "12"},
        {"Head treated, share", "12.0 %"},
        {"Days (head-weighted)", "150"},
        {"Pay weight in a head", "450 lb"},
        {"Pay weight out a head", "765 lb"},
        {"Gain a head", "315 lb"},
        {"Daily gain, pay to pay", "2.10 lb/day"},
        {"Pounds gained", "29,970 lb"},
        {"Costs but the cattle", "$23,308.62"},
        {"Cost of gain", "$0.7777/lb"},
        {"Total cost", "$135,808.62"},
        {"Total cost a head in", "$1,358.09"},
        {"Breakeven", "$181.15/cwt"},
        {"Revenue", "$172,431.00"},
        {"Net return for the lot", "$36,622.38"},
        {"Net return a head in", "$366.22"},
        {"Net return a head sold", "$373.70"},
        {"Return on the money invested", "27.0 %"},
    };
    const auto rows = closeoutRows(c, kUs);
    for (const Expected& e : expected)
        EXPECT_EQ(rowText(rows, e.label), e.text) << e.label;
    for (const CloseoutRow& row : rows)
        EXPECT_FALSE(row.projected) << row.label;
}

TEST(Closeout, CostLinesPerHeadInAndPerCwtOfGain) {
    const WorkedLot w;
    const Closeout c = closeoutOf(w.lot, w.events, {2026, 9, 1});
    const auto rows = closeoutCostRows(c);
    // Stops here on a wrong count, since rows[0] is read next. Tax and interest, for which nothing
    // was booked, have no row.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].line, CloseoutCost::Cattle);
    EXPECT_EQ(rows[0].total, 11250000);
    // The total is in cents but the figures per head and per cwt are in dollars: 11250000 cents
    // over 100 head is 1125.
    EXPECT_DOUBLE_EQ(rows[0].perHeadIn, 1125);
    // Pasture $14,000 over 299.70 cwt gained: $46.7134 a cwt.
    const auto pasture = std::find_if(rows.begin(), rows.end(), [](const CloseoutCostRow& r) {
        return r.line == CloseoutCost::Pasture;
    });
    ASSERT_NE(pasture, rows.end());
    EXPECT_DOUBLE_EQ(pasture->perHeadIn, 140);
    // The figure is optional, so it must be known to be there before it is dereferenced.
    ASSERT_TRUE(pasture->perCwtOfGain);
    EXPECT_NEAR(*pasture->perCwtOfGain, 14000 / 299.70, 1e-9);
}

TEST(Closeout, GermanTexts) {
    const WorkedLot w;
    // The settings change the figures' separators and the place of the currency sign; the row
    // labels looked up below stay English.
    const auto rows = closeoutRows(closeoutOf(w.lot, w.events, {2026, 9, 1}), german());
    EXPECT_EQ(rowText(rows, "Net return for the lot"), "36.622,38 €");
    EXPECT_EQ(rowText(rows, "Cost of gain"), "0,7777 €/lb");
    EXPECT_EQ(rowText(rows, "Daily gain, pay to pay"), "2,10 lb/day");
}

TEST(Closeout, NoGainGivesNoCostOfGainRatherThanAFigure) {
    WorkedLot w;
    // With two head dead, equal weights mean a loss of pounds: 98 x 450 - 45,000 = -900. The row
    // must show a dash here, not a negative cost of gain.
    w.events.back().weight = 45000; // sold at the weight they came in at
    const auto rows = closeoutRows(closeoutOf(w.lot, w.events, {2026, 9, 1}), kUs);
    EXPECT_EQ(rowText(rows, "Cost of gain"), "–");
}

// ---- The plan's own events derive the plan ---------------------------------------

namespace {

// The Default Screen with no death loss, bought, paid for and sold exactly
// as the budget charges it.
struct IdentityLot {
    // Must be declared before lot, whose initializer reads it; members are initialized in the
    // order of their declaration.
    TInputSet plan = [] {
        TInputSet p = defaultScreen();
        p.deathLoss = 0;
        return p;
    }();
    Lot lot = lotOf("Identity", {2026, 5, 1}, plan, Ranges::Designed, true);
    std::vector<LotEvent> events;

    IdentityLot() {
        const CalendarDate start{2026, 5, 1};
        const CalendarDate sale{2026, 8, 29}; // day 120
        // Supplies the interest to book. oppCost is in dollars a head, so the factor 100 below is
        // the number of head; centsAsShown does the conversion to cents.
        const TBudgetResults r = computeBudget(plan);
        // The sale weight of 576.45 lb is what the budget arrives at: 350 lb less 2.5 % purchase
        // shrink is 341.25 lb, and 120 days at 2.0 lb less 2 % add 235.20 lb.
        events = {
            purchaseOf(start, 100, 350, 90, 250),
            amountOf(EventKind::FreightIn, start, 45000),
            costOf(start, CostCategory::Pasture, 360000),
            costOf(start, CostCategory::Tax, 50000),
            costOf(start, CostCategory::VetMedicine, 20000),
            costOf(start, CostCategory::SaltMinerals, 10000),
            costOf(start, CostCategory::Miscellaneous, 50000),
            costOf(start, CostCategory::InterestPaid, centsAsShown(r.oppCost * 100)),
            saleOf(sale, 100, 57645, 80, 200, 200, 50000),
        };
    }
};

} // namespace

TEST(ActualInputs, ThePlansOwnEventsDeriveThePlan) {
    const IdentityLot id;
    const Closeout c = closeoutOf(id.lot, id.events, {2026, 9, 1});
    const ActualInputs actual = actualInputs(c, id.lot.plan);
    // The inputs are compared one by one, because two wrong inputs could cancel out in the net
    // return.
    for (int i = 0; i < kInputCount; ++i)
        EXPECT_EQ(actual.positions[i], id.plan[i]) << inputSpec(i).name;
    const PlanComparison cmp = compareWithPlan(id.lot.plan, actual.positions);
    // Results are doubles, so they are compared as rounded to cents; the parts below are whole
    // cents and must be exactly 0.
    for (int r = 0; r < kResultCount; ++r)
        EXPECT_EQ(centsAsShown(cmp.actualResults[r]), centsAsShown(cmp.planResults[r]))
            << resultTable()[r].name;
    for (int i = 0; i < kInputCount; ++i)
        EXPECT_EQ(cmp.parts[static_cast<size_t>(i)], 0) << inputSpec(i).name;
    EXPECT_EQ(differenceSentence(cmp, false, kUs), "This lot made what was planned to the cent.");
}

TEST(ActualInputs, WorkedLotAsTheBudgetTakesIt) {
    const WorkedLot w;
    const ActualInputs a = actualInputs(closeoutOf(w.lot, w.events, {2026, 9, 1}), w.lot.plan);
    EXPECT_EQ(a.positions.NoHead, 100);
    EXPECT_EQ(a.positions.PurchWt, 450);
    EXPECT_EQ(a.positions.purchPrice, 250);
    EXPECT_EQ(a.positions.NoDays, 150);
    // Inputs are whole numbers in the units of their spinner steps: 20 is 2.0 %, and the daily
    // gain of 21 below is 2.1 lb.
    EXPECT_EQ(a.positions.deathLoss, 20);
    EXPECT_EQ(a.positions.sellPrice, 230);
    EXPECT_EQ(a.positions.pastChg, 2800); // $14,000 / 100 head / 5 months
    EXPECT_EQ(a.positions.vet, 2160);     // processing and treatments, $21.60 a head
    EXPECT_EQ(a.positions.transToPast, 1200);
    // Spread over the 100 head bought: $1,000 over the 98 sold would give 1020.
    EXPECT_EQ(a.positions.transToSell, 1000);
    EXPECT_EQ(a.positions.saleComm, 200);
    EXPECT_EQ(a.positions.intRate, 0);
    EXPECT_EQ(a.positions.adg, 21); // (765 - 450) / 150
    // No event tells the depreciation, so the plan's figure is taken and marked as such.
    EXPECT_TRUE(a.fromPlan[static_cast<size_t>(K::deprec)]);
    for (bool beyond : a.beyondRange)
        EXPECT_FALSE(beyond);
}

TEST(ActualInputs, AValueBeyondTodaysRangesIsTakenAtItsLimitAndSaid) {
    WorkedLot w;
    w.events.back().weight = 300000; // 3,000 lb: a gain of 17 lb a day
    const ActualInputs a = actualInputs(closeoutOf(w.lot, w.events, {2026, 9, 1}), w.lot.plan);
    // The flag matters as much as the limit: without it the capped gain would pass for the lot's
    // own.
    EXPECT_EQ(a.positions.adg, inputSpec(K::adg, Ranges::Today).max);
    EXPECT_TRUE(a.beyondRange[static_cast<size_t>(K::adg)]);
}

// ---- What made the difference ------------------------------------------------------

TEST(Difference, PartsAddUpToTheWholeForRandomPlansAndLots) {
    // The fixed seed repeats the same draws on every run with the same standard library, so a
    // reported draw number can be found again.
    std::mt19937_64 engine(20260401);
    auto draw = [&engine]() {
        TInputSet set;
        for (int i = 0; i < kInputCount; ++i) {
            const InputSpec& spec = inputSpec(i, Ranges::Today);
            // Both ends are included, so the limits themselves can be drawn.
            set[i] = std::uniform_int_distribution<int32_t>(spec.min, spec.max)(engine);
        }
        return set;
    };
    for (int n = 0; n < 1000; ++n) {
        const LotPlan plan{"Random", draw(), Ranges::Today};
        const TInputSet actual = draw();
        const PlanComparison cmp = compareWithPlan(plan, actual);
        int64_t sum = 0;
        for (int64_t part : cmp.parts)
            sum += part;
        // Exact in whole cents: a rounding remainder may not be lost between the parts.
        ASSERT_EQ(sum, cmp.difference()) << "draw " << n;
        const double exact = computeBudget(actual, Ranges::Today).netRet -
                             computeBudget(plan.positions, Ranges::Today).netRet;
        // The plan's and the lot's net returns are each rounded by up to half a cent, so their
        // difference may be off by one cent; 1e-9 allows for floating point.
        ASSERT_NEAR(static_cast<double>(sum) / 100, exact, 0.01 + 1e-9) << "draw " << n;
    }
}

TEST(Difference, OnlyTheInputsThatDifferHaveAPart) {
    TInputSet actual = defaultScreen();
    actual.sellPrice = 70;
    const PlanComparison cmp =
        compareWithPlan({"Default", defaultScreen(), Ranges::Designed}, actual);
    for (int i = 0; i < kInputCount; ++i)
        if (static_cast<K>(i) != K::sellPrice) {
            EXPECT_EQ(cmp.parts[static_cast<size_t>(i)], 0);
        }
    // 10 cents a lb on 576.45 lb, less death loss and commission at 4 %.
    EXPECT_EQ(cmp.parts[static_cast<size_t>(K::sellPrice)], -5534);
}

TEST(Difference, LeadSentenceInTheIssuesForm) {
    // Filled in by hand to test the wording alone. The parts must add up to the difference, here
    // -4120, and pasture and veterinary cost share the one "costs" clause: 500 + 120 = 620.
    PlanComparison cmp;
    cmp.planNetCents = 10000;
    cmp.actualNetCents = 10000 - 4120;
    cmp.parts[static_cast<size_t>(K::sellPrice)] = -6310;
    cmp.parts[static_cast<size_t>(K::adg)] = 2840;
    cmp.parts[static_cast<size_t>(K::deathLoss)] = -1270;
    cmp.parts[static_cast<size_t>(K::pastChg)] = 500;
    cmp.parts[static_cast<size_t>(K::vet)] = 120;
    EXPECT_EQ(differenceSentence(cmp, false, kUs),
              "This lot made $41.20 a head less than planned: the sale price cost $63.10, gain "
              "added $28.40, death loss cost $12.70, costs added $6.20.");
    EXPECT_EQ(differenceSentence(cmp, true, german()),
              "This lot is on course to make 41,20 € a head less than planned: the sale price "
              "cost 63,10 €, gain added 28,40 €, death loss cost 12,70 €, costs added 6,20 €.");
}

// The order belongs in the text because the inputs multiply one another, so another order would
// give other parts. Selling price comes after daily gain, for example, so its part is figured on
// the lot's own gain.
TEST(Difference, TheOrderIsStated) {
    EXPECT_EQ(differenceOrderText(),
              "Each part is the change in net return a head when one input goes from the plan's "
              "figure to the lot's own, the inputs taken one after the other in this order: "
              "Number of head, purchase weight, purchase price, purchase shrink, pasture charge, "
              "days on pasture, daily gain, death loss, sale shrink, selling price, interest "
              "rate, tax, veterinary cost, salt and minerals, transport to pasture, transport to "
              "market, fencing, fuel, sale commission, miscellaneous, hired labor, depreciation. "
              "The parts add up to the whole difference.");
}

TEST(CentsAsShown, HalvesAwayFromZeroAsTheMoneyTextRounds) {
    struct Case {
        double value;
        int64_t cents;
    };
    // 0.125 is an exact half in binary and tells this rounding from half-to-even, which would give
    // 12. 1234.565 has no exact binary form but must still round as the decimal half it is written
    // as.
    for (const Case& c : {Case{0.125, 13}, Case{-0.125, -13}, Case{57.098532, 5710}, Case{0.004, 0},
                          Case{-0.005, -1}, Case{1234.565, 123457}})
        EXPECT_EQ(centsAsShown(c.value), c.cents) << c.value;
}

// ---- An open lot ---------------------------------------------------------------------

TEST(Projection, OpenLotTakesThePlanForTheRest) {
    const Lot lot = lotOf("Open", {2026, 5, 1}, defaultScreen(), Ranges::Designed, false);
    // The weigh-up replaces the plan's weight for that day, which would be 341.25 + 0.98 x 2.0 x
    // 60 = 458.85 lb. Only the cattle are paid for, so the plan's other costs are still to come.
    const std::vector<LotEvent> events = {
        purchaseOf({2026, 5, 1}, 100, 350, 90, 250),
        headOf(EventKind::Death, {2026, 6, 1}, 1),
        weighUpOf({2026, 6, 30}, 99, 480),
    };
    const Closeout c = closeoutOf(lot, events, {2026, 6, 30});
    ASSERT_TRUE(c.projected);
    // Must hold before the next line, which dereferences the optional; s refers into c.
    ASSERT_TRUE(c.projection);
    const ProjectedSale& s = *c.projection;
    EXPECT_EQ(s.daysLeft, 60);
    EXPECT_EQ(s.date, (CalendarDate{2026, 8, 29}));
    // Head are not rounded in a projection, so 99 - 0.99 = 98.01 are sold.
    EXPECT_NEAR(s.extraDead, 0.99, 1e-12); // 99 head at 2 % for half the days
    EXPECT_NEAR(s.weight, 597.6, 1e-9);    // 480 lb + 0.98 x 2.0 lb x 60 days
    EXPECT_EQ(c.revenue, 4685662);         // 98.01 head x 597.6 lb x $0.80
    EXPECT_EQ(s.costsToCome, 798869);
    // The 60 days gone by and the 60 left.
    EXPECT_DOUBLE_EQ(c.days, 120);
    EXPECT_EQ(projectionText(c, kUs),
              "Projected from the plan for the 60 days left: the sale of 98.0 head on 29 Aug "
              "2026 at 598 lb and $0.80/lb, 1.0 more head dead, and $7,988.69 of costs still to "
              "come. Every figure but the head in, the head treated and the pay weight in is "
              "projected.");
    const auto rows = closeoutRows(c, kUs);
    EXPECT_FALSE(rows.front().projected); // head in
    EXPECT_TRUE(rows[1].projected);       // head out
}

TEST(Projection, ACostAlreadyPaidAboveThePlanStands) {
    const Lot lot = lotOf("Open", {2026, 5, 1}, defaultScreen(), Ranges::Designed, false);
    // The pasture bill of $5,000 is above the $3,600 the Default Screen charges for 100 head, as
    // booked in IdentityLot. Nothing is added to it and nothing taken off, so it is not marked as
    // projected, while the unpaid tax is.
    const std::vector<LotEvent> events = {
        purchaseOf({2026, 5, 1}, 100, 350, 90, 250),
        costOf({2026, 5, 1}, CostCategory::Pasture, 500000),
    };
    const Closeout c = closeoutOf(lot, events, {2026, 5, 10});
    EXPECT_EQ(c.costs[static_cast<size_t>(CloseoutCost::Pasture)], 500000);
    EXPECT_FALSE(c.costProjected[static_cast<size_t>(CloseoutCost::Pasture)]);
    EXPECT_TRUE(c.costProjected[static_cast<size_t>(CloseoutCost::Tax)]);
}

TEST(Projection, AnOpenLotWithNoPurchaseYetIsThePlan) {
    const Lot lot = lotOf("Planned", {2026, 5, 1}, defaultScreen(), Ranges::Designed, false);
    // With no events even the head, weight and price bought have to come from the plan.
    const Closeout c = closeoutOf(lot, {}, {2026, 5, 1});
    const ActualInputs a = actualInputs(c, lot.plan);
    const PlanComparison cmp = compareWithPlan(lot.plan, a.positions);
    // Death loss falls as fewer head to sell instead of a share of their
    // value; every other input is the plan's.
    for (int i = 0; i < kInputCount; ++i)
        if (static_cast<K>(i) != K::transToSell) {
            EXPECT_EQ(a.positions[i], defaultScreen()[i]) << inputSpec(i).name;
        }
    // In cents a head, so the two ways of counting death loss may differ by up to a dollar in
    // either direction.
    EXPECT_LE(std::llabs(cmp.difference()), 100);
}
