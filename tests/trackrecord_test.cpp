/*
 * These tests feed hand-made lots and events through trackRecordOf and check the summaries, the
 * advice and the source texts built from its result. The fixture's ten gains and death counts are
 * chosen so that every expected percentile can be worked out by hand. It also holds two lots that
 * the filter or the closed state must keep out. Each test builds its own fixture, so one that
 * changes a lot or a filter leaves the others alone.
 */
#include "lotevents.h"
#include "trackrecord.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace herdcalc;
using namespace herdcalc::testing;

namespace {

const TRegionalSettings kUs = TRegionalSettings::usEnglish();

// A closed lot of 100 head bought at 500 lb and sold 100 days later at
// the weight its daily gain gives, with so many deaths.
void addLot(std::vector<Lot>& lots, std::vector<LotEvent>& events, int64_t id, int year,
            double dailyGain, int64_t dead, std::string pasture = "native range",
            CattleClass cattle = CattleClass::Steers) {
    // 1 April to 10 July is 100 days in every year, as no 29 February falls between, so the year
    // never alters a gain.
    Lot lot =
        lotOf("Lot " + std::to_string(id), {year, 4, 1}, defaultScreen(), Ranges::Today, true);
    lot.id = id;
    lot.pasture = std::move(pasture);
    lot.cattleClass = cattle;
    lots.push_back(lot);
    // 50000 is 100 head at 500 lb and 10000 is 100 head over 100 days: a gain of 2.0 gives 70000.
    // Rounding keeps a product that lands just under a whole number from losing one. The weight is
    // not lowered for deaths.
    const int64_t weightOut = 50000 + static_cast<int64_t>(std::llround(dailyGain * 10000));
    for (LotEvent e : {purchaseOf({year, 4, 1}, 100, 500, 250),
                       costOf({year, 4, 1}, CostCategory::Pasture, 500000),
                       headOf(EventKind::Death, {year, 5, 1}, dead),
                       saleOf({year, 7, 10}, 100 - dead, weightOut, 230)}) {
        // A lot without deaths gets no death event at all, rather than one of zero head.
        if (e.kind == EventKind::Death && dead == 0) continue;
        // All lots share one event list, so this id is what ties an event to its lot.
        e.lotId = id;
        events.push_back(e);
    }
}

struct TenLots {
    std::vector<Lot> lots;
    std::vector<LotEvent> events;
    TenLots() {
        const double gains[] = {2.0, 1.4, 2.6, 1.7, 2.2, 1.6, 1.9, 2.4, 1.8, 2.1};
        const int64_t dead[] = {1, 0, 3, 2, 1, 0, 2, 1, 4, 1};
        // The years run from 2019 to 2026 and then start again, so lots 9 and 10 fall in 2019 and
        // 2020.
        for (int i = 0; i < 10; ++i)
            addLot(lots, events, i + 1, 2019 + i % 8, gains[i], dead[i]);
        // Neither an open lot nor another class counts.
        addLot(lots, events, 11, 2026, 3.0, 0, "native range", CattleClass::Heifers);
        // This lot matches the filter in class and pasture, so only its open state keeps it out.
        // Its gain of 3.0 would show at once as the highest, above 2.6.
        addLot(lots, events, 12, 2026, 3.0, 0);
        lots.back().closed = false;
    }
    LotFilter steersOnNativeRange() const {
        LotFilter f;
        f.cattleClass = CattleClass::Steers;
        f.pasture = "native range";
        return f;
    }
};

} // namespace

TEST(Percentiles, LinearBetweenOrderStatistics) {
    const std::vector<double> sorted = {1.4, 1.6, 1.7, 1.8, 1.9, 2.0, 2.1, 2.2, 2.4, 2.6};
    // The rank is the percentage of n - 1: 50 % of 9 is 4.5, halfway between 1.9 and 2.0.
    EXPECT_NEAR(percentileOfSorted(sorted, 50), 1.95, 1e-12);
    EXPECT_NEAR(percentileOfSorted(sorted, 10), 1.58, 1e-12); // rank 0.9
    EXPECT_NEAR(percentileOfSorted(sorted, 90), 2.42, 1e-12); // rank 8.1
    EXPECT_DOUBLE_EQ(percentileOfSorted(sorted, 0), 1.4);
    EXPECT_DOUBLE_EQ(percentileOfSorted(sorted, 100), 2.6);
    // A single value is every percentile of itself, with no neighbour to interpolate towards.
    EXPECT_DOUBLE_EQ(percentileOfSorted({7.0}, 90), 7.0);
}

TEST(TrackRecord, TenClosedLotsOfKnownGains) {
    const TenLots ten;
    const TrackRecord r = trackRecordOf(ten.lots, ten.events, ten.steersOnNativeRange());
    ASSERT_EQ(r.lots.size(), 10u);
    const MeasureSummary& gain = r.summaries[static_cast<size_t>(RecordMeasure::DailyGain)];
    EXPECT_EQ(gain.count, 10);
    EXPECT_NEAR(gain.median, 1.95, 1e-12);
    EXPECT_NEAR(gain.p10, 1.58, 1e-12);
    EXPECT_NEAR(gain.p90, 2.42, 1e-12);
    EXPECT_NEAR(gain.mean, 1.97, 1e-12);
    EXPECT_NEAR(gain.lowest, 1.4, 1e-12);
    EXPECT_NEAR(gain.highest, 2.6, 1e-12);
    const MeasureSummary& loss = r.summaries[static_cast<size_t>(RecordMeasure::DeathLoss)];
    // Sorted, the deaths per 100 head are 0 0 1 1 1 1 2 2 3 4. Rank 4.5 lies between two ones, and
    // rank 8.1 gives 3 + 0.1 x 1 = 3.1.
    EXPECT_NEAR(loss.median, 1.0, 1e-12);
    EXPECT_NEAR(loss.p90, 3.1, 1e-12);
    // $5,000 of pasture for 100 head over 100 days.
    const MeasureSummary& pasture =
        r.summaries[static_cast<size_t>(RecordMeasure::PastureCostPerHeadDay)];
    EXPECT_NEAR(pasture.median, 0.5, 1e-12);
    EXPECT_EQ(r.firstYear, 2019);
    EXPECT_EQ(r.lastYear, 2026);
    ASSERT_EQ(r.gainByPasture.size(), 1u);
    EXPECT_EQ(r.gainByPasture[0].pasture, "native range");
    ASSERT_EQ(r.netReturnByDate.size(), 10u);
    // Lots 1 and 9 both end on this day, so either may stand first.
    EXPECT_EQ(r.netReturnByDate.front().ended, (CalendarDate{2019, 7, 10}));
}

TEST(TrackRecord, UseMyRecordGivesMediansAndTheRiskRows) {
    const TenLots ten;
    const RecordAdvice a =
        recordAdvice(trackRecordOf(ten.lots, ten.events, ten.steersOnNativeRange()), kUs);
    ASSERT_FALSE(a.refusal);
    EXPECT_EQ(a.lots, 10);
    // The box counts tenths, so 1.95 becomes position 20, while the risk row below keeps the
    // unrounded median.
    EXPECT_EQ(a.dailyGainPosition, 20); // 1.95 lb/day, to the box's step
    EXPECT_EQ(a.deathLossPosition, 10); // 1.0 %
    // Compared exactly, unlike the summaries above, so the advice must hold the very doubles these
    // decimals stand for.
    EXPECT_EQ(a.dailyGain.low, 1.58);
    EXPECT_EQ(a.dailyGain.mostLikely, 1.95);
    EXPECT_EQ(a.dailyGain.high, 2.42);
    EXPECT_EQ(a.deathLoss.mostLikely, 1.0);
    EXPECT_EQ(a.dailyGainSource,
              "Daily gain from your record: 10 lots of steers on native range, 2019–2026");
    EXPECT_EQ(a.deathLossSource,
              "Death loss from your record: 10 lots of steers on native range, 2019–2026");
    EXPECT_EQ(a.message, "Daily gain 2.0 lb/day and death loss 1.0 %, the medians of your "
                         "record: 10 lots of steers on native range, 2019–2026.");
}

TEST(TrackRecord, FewerThanFiveLotsChangeNothing) {
    TenLots ten;
    LotFilter f = ten.steersOnNativeRange();
    f.year = 2019; // lots 1 and 9
    const RecordAdvice a = recordAdvice(trackRecordOf(ten.lots, ten.events, f), kUs);
    // The refusal must be there before the next line dereferences it.
    ASSERT_TRUE(a.refusal);
    EXPECT_EQ(*a.refusal, "Your record needs at least 5 closed lots with a daily gain; it holds 2 "
                          "lots of steers on native range, 2019. Nothing was changed.");
}

TEST(TrackRecord, FilterBySource) {
    TenLots ten;
    ten.lots[0].source = CattleSource::OrderBuyer;
    // With neither class nor pasture set, the source alone selects, and the text then names
    // neither of them.
    LotFilter f;
    f.source = CattleSource::OrderBuyer;
    const TrackRecord r = trackRecordOf(ten.lots, ten.events, f);
    ASSERT_EQ(r.lots.size(), 1u);
    EXPECT_EQ(recordSourceText(r, kUs), "1 lot from order buyers, 2019");
}
