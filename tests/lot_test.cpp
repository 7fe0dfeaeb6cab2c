/*
 * Checks the rules for a lot and its events in memory, with no lot book on disk. The refusal cases
 * share one good lot and event list; a function in the case spoils them, and the test compares the
 * box blamed and the exact sentence given. The other tests cover the order of events on one day,
 * amounts in whole cents, the fields a kind of event keeps, and the dates and codes used for
 * storage.
 */
#include "lot.h"
#include "lotevents.h"

#include <gtest/gtest.h>

#include <functional>

using namespace herdcalc;
using namespace herdcalc::testing;

namespace {

// Fixed settings, because the expected sentences contain formatted numbers, money and dates such
// as "100,000", "$10.00" and "29 Aug 2026".
const TRegionalSettings kUs = TRegionalSettings::usEnglish();

Lot openLot() {
    return lotOf("Spring steers", {2026, 4, 1}, defaultScreen(), Ranges::Today, false);
}

// 100 bought, 2 dead and 98 sold leave 0 on hand, so the list suits an open lot and a closed one.
// Tests change entries by position: 0 is the purchase, 1 the death, 2 the sale.
std::vector<LotEvent> goodEvents() {
    return {
        purchaseOf({2026, 4, 1}, 100, 450, 250),
        headOf(EventKind::Death, {2026, 5, 20}, 2),
        saleOf({2026, 8, 29}, 98, 76500, 230),
    };
}

// The change works on fresh copies of the good lot and events, so cases cannot affect one another.
// The reason must match the whole message, its prefix included.
struct RefusalCase {
    const char* name;
    std::function<void(Lot&, std::vector<LotEvent>&)> change;
    Box box;
    const char* reason;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

} // namespace

TEST(LotChecks, AGoodLotPasses) {
    Lot lot = openLot();
    EXPECT_EQ(eventsProblem(lot, goodEvents(), Box::EventHead, kUs), std::nullopt);
    lot.closed = true;
    EXPECT_EQ(eventsProblem(lot, goodEvents(), Box::LotClosed, kUs), std::nullopt);
    EXPECT_EQ(lotProblem(lot, kUs), std::nullopt);
}

TEST_P(Refusal, NamesTheBoxAndTheReason) {
    const RefusalCase& c = GetParam();
    Lot lot = openLot();
    std::vector<LotEvent> events = goodEvents();
    c.change(lot, events);
    // The lot's own fields come first; the events are checked only when the lot has no problem.
    // The box passed to eventsProblem is the one to blame when the head do not add up.
    std::optional<BoxProblem> problem = lotProblem(lot, kUs);
    if (!problem) problem = eventsProblem(lot, events, Box::EventHead, kUs);
    ASSERT_TRUE(problem);
    EXPECT_EQ(boxName(problem->box).objectName, boxName(c.box).objectName);
    EXPECT_EQ(problem->reason, c.reason);
}

// Prices count ten-thousandths of a dollar and shrink hundredths of a percent, so 100001 is
// $10.0001 and 1001 is 10.01 %, one unit above their limits. The last argument turns the case's
// name into the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lots, Refusal,
    ::testing::Values(
        RefusalCase{"MoreSoldThanBought", [](Lot&, std::vector<LotEvent>& e) { e[2].head = 99; },
                    Box::EventHead,
                    "Head: 1 more head sold or dead than bought by 29 Aug 2026 (100 bought, 99 "
                    "sold, 2 dead)."},
        RefusalCase{"MoreDeadThanOnHand", [](Lot&, std::vector<LotEvent>& e) { e[1].head = 101; },
                    Box::EventHead,
                    "Head: 1 more head sold or dead than bought by 20 May 2026 (100 bought, 0 "
                    "sold, 101 dead)."},
        RefusalCase{"SaleBeforeThePurchase",
                    [](Lot&, std::vector<LotEvent>& e) {
                        // The death on 20 May has to go as well, or it would be the earliest event
                        // before the purchase. The list is now out of date order, and the sale
                        // must still be found to come first.
                        e[0].date = {2026, 9, 1};
                        e.erase(e.begin() + 1);
                    },
                    Box::EventDate,
                    "Date: the sale on 29 Aug 2026 comes before the lot's first purchase."},
        RefusalCase{"WeightOfZero", [](Lot&, std::vector<LotEvent>& e) { e[2].weight = 0; },
                    Box::EventWeight, "Weight: type a weight above 0 lb."},
        RefusalCase{"DateOutsideTheSeason",
                    [](Lot&, std::vector<LotEvent>& e) {
                        // One day past the end: 1 Apr 2027 is the last date the message gives for
                        // the season.
                        e[2].date = {2027, 4, 2};
                    },
                    Box::EventDate,
                    "Date: 2 Apr 2027 is outside the lot's season (1 Apr 2026 to 1 Apr 2027)."},
        RefusalCase{"DateBeforeTheStart",
                    [](Lot&, std::vector<LotEvent>& e) {
                        e[0].date = {2026, 3, 31};
                    },
                    Box::EventDate,
                    "Date: 31 Mar 2026 is outside the lot's season (1 Apr 2026 to 1 Apr 2027)."},
        RefusalCase{"ClosedWithHeadOnHand",
                    [](Lot& l, std::vector<LotEvent>& e) {
                        // 100 bought less 90 sold and 2 dead leaves 8. An open lot may have head
                        // left over; the closed flag makes it a refusal.
                        l.closed = true;
                        e[2].head = 90;
                    },
                    Box::EventHead,
                    "Head: a closed lot has every head sold or dead, but 8 are still on hand (100 "
                    "bought, 90 sold, 2 dead)."},
        RefusalCase{
            "TreatedMoreThanOnHand",
            [](Lot&,
               std::vector<LotEvent>&
                   e) { e.push_back(amountOf(EventKind::Treatment, {2026, 6, 1}, 1000, 99)); },
            Box::EventHead, "Head: 99 head treated on 1 Jun 2026, but only 98 on hand then."},
        RefusalCase{"NoHead", [](Lot&, std::vector<LotEvent>& e) { e[1].head = 0; }, Box::EventHead,
                    "Head: use a number from 1 to 100,000."},
        RefusalCase{"CostOfNothing",
                    [](Lot&, std::vector<LotEvent>&
                                 e) { e.push_back(costOf({2026, 6, 1}, CostCategory::Fuel, 0)); },
                    Box::EventCost, "Cost: type an amount above $0.00."},
        RefusalCase{"ShrinkAboveTen", [](Lot&, std::vector<LotEvent>& e) { e[0].shrink = 1001; },
                    Box::EventShrink, "Shrink: use a number from 0 % to 10.0 %."},
        RefusalCase{"PriceAboveTheMost",
                    [](Lot&, std::vector<LotEvent>& e) { e[0].price = 100001; }, Box::EventPrice,
                    "Price: use a price from $0.00 to $10.00 per lb."},
        RefusalCase{"NoName", [](Lot& l, std::vector<LotEvent>&) { l.name = "  "; }, Box::LotName,
                    "Name: type a name for the lot."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(LotChecks, ADeleteThatLeavesTooFewHeadIsBlamedOnTheList) {
    std::vector<LotEvent> events = goodEvents();
    events.push_back(purchaseOf({2026, 4, 2}, 10, 450, 250));
    // With the second purchase 110 are bought, so 108 sold and 2 dead balance. Without it the same
    // events are 10 head over, and the problem carries the box the caller named.
    events[2].head = 108;
    events.erase(events.begin() + 3); // the second purchase
    const auto problem = eventsProblem(openLot(), events, Box::LotEvents, kUs);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->box, Box::LotEvents);
}

TEST(LotEvents, SameDayPurchasesFirstSalesLast) {
    std::vector<LotEvent> events = {
        saleOf({2026, 5, 1}, 1, 50000, 200),
        headOf(EventKind::Death, {2026, 5, 1}, 1),
        purchaseOf({2026, 5, 1}, 2, 450, 250),
    };
    // The input is in the reverse of the expected order, and the dates are equal, so only the kind
    // can decide. Purchases go first so that the day's deaths and sales have head to draw on.
    sortEvents(events);
    EXPECT_EQ(events[0].kind, EventKind::Purchase);
    EXPECT_EQ(events[1].kind, EventKind::Death);
    EXPECT_EQ(events[2].kind, EventKind::SaleDraft);
}

TEST(LotEvents, AmountsInCents) {
    struct Case {
        PriceUnit unit;
        WeightForm form;
        int64_t weight;
        int64_t price;
        int64_t cents;
    };
    // Weights count hundredths of a pound. The first three rows are one sale: 98 head at 765 lb is
    // 74,970 lb, which at $2.30 per lb, $230 per cwt or $1,759.50 per head is $172,431.00. The
    // last row is 245.75 cents and comes to 246.
    for (const Case& c : {
             Case{PriceUnit::PerLb, WeightForm::Average, 76500, 23000, 17243100},
             Case{PriceUnit::PerCwt, WeightForm::Total, 7497000, 2300000, 17243100},
             Case{PriceUnit::PerHead, WeightForm::Average, 76500, 17595000, 17243100},
             Case{PriceUnit::PerLb, WeightForm::Total, 100, 24575, 246}, // 1 lb at $2.4575
         }) {
        LotEvent e = saleOf({2026, 8, 29}, 98, c.weight, 0, 0, 200);
        e.weightForm = c.form;
        e.priceUnit = c.unit;
        e.price = c.price;
        EXPECT_EQ(valueCents(e), c.cents);
    }
    // The 200 is 2.00 %, and 2 % of 17,243,100 cents is 344,862.
    EXPECT_EQ(commissionCents(saleOf({2026, 8, 29}, 98, 76500, 230, 0, 200)), 344862);
}

TEST(LotEvents, NormalizedKeepsOnlyTheKindsBoxes) {
    // Built as a sale so that weight, price and charges are filled in; after the kind changes to a
    // death they must be cleared, while head and detail stay.
    LotEvent death = saleOf({2026, 8, 29}, 2, 76500, 230, 100, 200, 5000);
    death.kind = EventKind::Death;
    death.detail = "bloat";
    const LotEvent n = normalizedEvent(death);
    EXPECT_EQ(n.head, 2);
    EXPECT_EQ(n.detail, "bloat");
    EXPECT_EQ(n.weight, 0);
    EXPECT_EQ(n.price, 0);
    EXPECT_EQ(n.freight, 0);
    EXPECT_EQ(eventBoxes(EventKind::Death),
              (std::vector<Box>{Box::EventKind, Box::EventDate, Box::EventNote, Box::EventHead,
                                Box::EventDetail}));
}

TEST(LotEvents, IsoDatesReadBackAndRefuseNonsense) {
    EXPECT_EQ(isoDate({2026, 4, 1}), "2026-04-01");
    EXPECT_EQ(readIsoDate("2026-04-01"), (CalendarDate{2026, 4, 1}));
    // In turn: a day February lacks, parts without leading zeros, ten characters without dashes,
    // dashes in place around letters, and no text.
    for (const char* bad : {"2026-02-30", "2026-4-1", "20260401xx", "abcd-ef-gh", ""})
        EXPECT_EQ(readIsoDate(bad), std::nullopt) << bad;
}

TEST(LotEvents, EveryStoredCodeReadsBack) {
    // The casts need the enumerators to run from 0 without gaps up to the count.
    for (int i = 0; i < kEventKinds; ++i)
        EXPECT_EQ(choiceOfCode<EventKind>(nameOf(static_cast<EventKind>(i)).code),
                  static_cast<EventKind>(i));
    for (int i = 0; i < kCostCategories; ++i)
        EXPECT_EQ(choiceOfCode<CostCategory>(nameOf(static_cast<CostCategory>(i)).code),
                  static_cast<CostCategory>(i));
    EXPECT_EQ(choiceOfCode<CattleSource>("nonsense"), std::nullopt);
}
