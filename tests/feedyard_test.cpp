#include "feedyard.h"

#include "spring2026.h"

#include <gtest/gtest.h>

namespace herdcalc {

namespace {

// Only the yard's costs a worked example names; everything else zero.
FeedyardSettings bareYard() {
    FeedyardSettings yard;
    yard.freightIn = 0;
    yard.processing = 0;
    yard.yardage = 0;
    yard.deathLoss = 0;
    yard.shrink = 0;
    yard.grid = 0;
    yard.freightOut = 0;
    yard.marketing = 0;
    yard.feedBy = FeedyardSettings::FeedBy::CostOfGain;
    yard.feedCostOfGain = 0;
    return yard;
}

FeedyardCase offGrass(double weight, double pricePerLb) {
    FeedyardCase grazed;
    grazed.payWeight = weight;
    grazed.sellPrice = pricePerLb;
    grazed.head = 100;
    grazed.sellNetReturn = 25;
    return grazed;
}

} // namespace

// An extension breakeven: a 650-lb calf worth $90/cwt, $215 of other costs
// (yardage), sold at 1,200 lb for $70/cwt.
TEST(Feedyard, TheExtensionBreakevenExample) {
    FeedyardSettings yard = bareYard();
    yard.adg = 5.5;
    yard.finishWeight = 1200;
    yard.yardage = 2.15;
    yard.livePrice = 70;
    const FeedyardFigures f = feedyardFigures(yard, offGrass(650, 0.90));
    EXPECT_EQ(f.days, 100);
    EXPECT_NEAR(f.placementValue, 585.00, 1e-9);
    EXPECT_NEAR(f.yardCosts, 215.00, 1e-9);
    EXPECT_NEAR(f.fedValue, 840.00, 1e-9);
    EXPECT_NEAR(f.advantage, 40.00, 1e-9);
    EXPECT_NEAR(f.breakevenLive, 66.67, 0.005);
    EXPECT_NEAR(f.valueOfGain, 0.4636, 0.00005);
    EXPECT_NEAR(f.costOfGain, 0.3909, 0.00005);
    EXPECT_NEAR(f.finishNetReturn, 25 + 40.00, 1e-9);
    EXPECT_NEAR(f.advantageLot(), 4000.00, 1e-6);
}

// Retained ownership at 2022 prices: a 750-lb steer at $1.63/lb fed at
// 3.5 lb/day to 1,350 lb and sold at $1.43/lb live.
TEST(Feedyard, RetainedOwnershipAt2022Prices) {
    struct Case {
        double costOfGain;
        double advantage;
    };
    for (const Case& c : {Case{0.0, 708.00}, Case{1.20, -12.00}, Case{1.50, -192.00}}) {
        FeedyardSettings yard = bareYard();
        yard.adg = 3.5;
        yard.finishWeight = 1350;
        yard.livePrice = 143;
        yard.feedCostOfGain = c.costOfGain;
        const FeedyardFigures f = feedyardFigures(yard, offGrass(750, 1.63));
        SCOPED_TRACE(c.costOfGain);
        EXPECT_EQ(f.days, 172); // ceil(600 / 3.5)
        EXPECT_NEAR(f.placementValue, 1222.50, 1e-9);
        EXPECT_NEAR(f.fedValue, 1930.50, 1e-9);
        EXPECT_NEAR(f.advantage, c.advantage, 1e-9);
    }
}

// Every cost of a working yard, at the fed price the figures call the
// crossing, live and dressed: both paths pay the same, to the cent.
TEST(Feedyard, AtTheCrossingBothPathsPayTheSame) {
    FeedyardCase grazed = offGrass(833, 3.20);
    grazed.commission = 0.025;
    grazed.transToSell = 18;
    grazed.interestRate = 0.08;
    for (const auto priceBy :
         {FeedyardSettings::PriceBy::Live, FeedyardSettings::PriceBy::Dressed}) {
        FeedyardSettings yard; // the defaults: ration, yardage, death loss, shrink
        yard.priceBy = priceBy;
        yard.grid = -4.5;
        yard.freightIn = 12;
        yard.processing = 20;
        yard.freightOut = 9;
        yard.marketing = 6;
        const FeedyardFigures f = feedyardFigures(yard, grazed);
        SCOPED_TRACE(static_cast<int>(priceBy));
        EXPECT_NEAR(advantageAtFedPrice(yard, grazed, f.crossing), 0.0, 0.005);
        // A risk run's per-draw advantage is the table's, bit for bit.
        EXPECT_EQ(advantageOf(yard, grazed), f.advantage);
        // Above the crossing finishing pays more, below it less.
        EXPECT_GT(advantageAtFedPrice(yard, grazed, f.crossing + 1), 0.0);
        EXPECT_LT(advantageAtFedPrice(yard, grazed, f.crossing - 1), 0.0);
    }
}

// Days on feed give the finish weight; the interest is the case's rate on
// the placement value for the days, and on half the feed and yardage.
TEST(Feedyard, DaysOnFeedAndInterest) {
    FeedyardSettings yard = bareYard();
    yard.weightBy = FeedyardSettings::WeightBy::DaysOnFeed;
    yard.days = 146;
    yard.adg = 4;
    yard.feedBy = FeedyardSettings::FeedBy::Ration;
    yard.conversion = 6;
    yard.ration = 200;
    yard.yardage = 0.5;
    FeedyardCase grazed = offGrass(800, 2.00);
    grazed.interestRate = 0.10;
    const FeedyardFigures f = feedyardFigures(yard, grazed);
    EXPECT_DOUBLE_EQ(f.finishWeight, 800 + 146 * 4);
    EXPECT_DOUBLE_EQ(f.feedDryMatter, 6.0 * 584);
    EXPECT_DOUBLE_EQ(f.feedCost, 6.0 * 584 * 200 / 2000);
    EXPECT_DOUBLE_EQ(f.yardageCost, 73);
    // 146 days are 0.4 of a year.
    EXPECT_NEAR(f.interest, 0.10 * 0.4 * (1600 + 0.5 * (350.4 + 73)), 1e-9);
}

// The case's own figures go into the yard: its pay weight, its price net
// of commission and transport, its net return per head and its head.
TEST(Feedyard, TheCaseGoesIntoTheYardAsItWouldHaveSold) {
    const FeedyardCase grazed = feedyardCaseOf(kSpring2026, Ranges::Today);
    const TBudgetResults results = computeBudget(kSpring2026, Ranges::Today);
    EXPECT_DOUBLE_EQ(grazed.payWeight, results.SalesWt);
    EXPECT_DOUBLE_EQ(grazed.sellNetReturn, results.netRet);
    EXPECT_DOUBLE_EQ(grazed.head, 120);
    const FeedyardFigures f = feedyardFigures(FeedyardSettings{}, grazed);
    EXPECT_NEAR(f.placementValue,
                3.20 * results.SalesWt * (1 - grazed.commission) - grazed.transToSell, 1e-9);
    EXPECT_NEAR(f.sellLot(), results.ttlNetRet, 1e-6);
    // The sell column's sale: the budget's sale value at the pay weight.
    EXPECT_DOUBLE_EQ(f.sellValue, grazed.sellPrice * results.SalesWt);
}

TEST(Feedyard, SettingsThatCannotBeFedSayWhy) {
    const FeedyardCase grazed = offGrass(800, 2.0);
    FeedyardSettings yard;
    yard.finishWeight = 800;
    EXPECT_EQ(feedyardProblem(yard, grazed).value_or(""),
              "The finish weight must be above the placement weight.");
    yard.finishWeight = 1300;
    yard.adg = 0;
    EXPECT_EQ(feedyardProblem(yard, grazed).value_or(""), "The yard's ADG must be above 0 lb/day.");
    yard.adg = 3.5;
    EXPECT_FALSE(feedyardProblem(yard, grazed));
}

} // namespace herdcalc

namespace herdcalc {

TEST(Feedyard, TheSentenceSaysWhichPathPaysAndWhere) {
    FeedyardSettings yard = bareYard();
    yard.adg = 5.5;
    yard.finishWeight = 1200;
    yard.yardage = 2.15;
    yard.livePrice = 70;
    const FeedyardCase grazed = offGrass(650, 0.90);
    EXPECT_EQ(advantageSentence(feedyardFigures(yard, grazed), TRegionalSettings::usEnglish()),
              "Finishing pays $40.00 more per head than selling off grass at these prices; it "
              "pays less below a fed price of $66.67/cwt.");
    yard.livePrice = 60;
    EXPECT_EQ(advantageSentence(feedyardFigures(yard, grazed), TRegionalSettings::usEnglish()),
              "Finishing pays $80.00 less per head than selling off grass at these prices; it "
              "pays more above a fed price of $66.67/cwt.");
}

} // namespace herdcalc

#include "feedyardrisk.h"

namespace herdcalc {

namespace {

// The Kansas steers with the selling price uncertain, as the Risk tab
// would run them.
RiskSettings kansasSeason(int64_t draws) {
    RiskSettings season;
    season.base = kSpring2026;
    season.ranges = Ranges::Today;
    season.inputs = {{static_cast<int>(InputKey::sellPrice), 2.80, 3.20, 3.60},
                     {static_cast<int>(InputKey::adg), 1.6, 2.0, 2.3}};
    season.draws = draws;
    season.seed = 7;
    return season;
}

FeedyardRiskSettings fixedYard(const FeedyardSettings& yard) {
    FeedyardRiskSettings settings;
    settings.yard = yard;
    settings.fedPrice = {yard.livePrice, yard.livePrice, yard.livePrice};
    settings.adg = {yard.adg, yard.adg, yard.adg};
    settings.costOfGain = {yard.feedCostOfGain, yard.feedCostOfGain, yard.feedCostOfGain};
    return settings;
}

FeedyardSettings costOfGainYard() {
    FeedyardSettings yard;
    yard.feedBy = FeedyardSettings::FeedBy::CostOfGain;
    yard.feedCostOfGain = 1.10;
    yard.livePrice = 240;
    return yard;
}

} // namespace

// The sell path is the Risk tab's unprotected run on the same seed, bit for
// bit, whether the yard's inputs are fixed or drawn beside it.
TEST(FeedyardRisk, TheSellPathIsTheRiskTabsRunBitForBit) {
    const RiskSettings season = kansasSeason(20000);
    const std::optional<RiskResult> risk = runRisk(season);
    ASSERT_TRUE(risk);
    FeedyardRiskSettings fixed = fixedYard(costOfGainYard());
    FeedyardRiskSettings drawn = fixed;
    drawn.fedPrice = {204, 240, 276};
    drawn.adg = {3.2, 3.6, 4.0};
    drawn.costOfGain = {0.99, 1.10, 1.27};
    for (const FeedyardRiskSettings& yard : {fixed, drawn}) {
        const std::optional<FeedyardRiskResult> result = runFeedyardRisk(season, yard);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->draws, 20000);
        EXPECT_EQ(result->sell.mean, risk->perHead.mean);
        EXPECT_EQ(result->sell.chanceOfLoss, risk->perHead.chanceOfLoss);
        EXPECT_EQ(result->sell.percentiles, risk->perHead.percentiles);
    }
    // Fixed yard inputs: the finish path still takes the season's spread.
    const std::optional<FeedyardRiskResult> result = runFeedyardRisk(season, fixed);
    EXPECT_GT(result->finish.standardDeviation, 0);
}

// With the fed price in step with the selling price (a correlation of 1),
// a fed price always a little above the crossing of its draw's selling
// price makes finishing pay more on every draw; a little below, on none.
// Apart (a correlation of 0), the same prices give either path its draws.
TEST(FeedyardRisk, PricesInStepFollowTheCrossing) {
    RiskSettings season = kansasSeason(20000);
    season.inputs.pop_back(); // the weight fixed: the crossing moves with the price alone
    const FeedyardSettings yard = costOfGainYard();
    const FeedyardCase grazed = feedyardCaseOf(kSpring2026, Ranges::Today);
    // The crossing is a straight line in the selling price.
    const auto crossingAt = [&](double pricePerLb) {
        FeedyardCase at = grazed;
        at.sellPrice = pricePerLb;
        return feedyardFigures(yard, at).crossing;
    };
    const double slope = crossingAt(1) - crossingAt(0);
    for (const double margin : {3.0, -3.0}) {
        FeedyardRiskSettings settings = fixedYard(yard);
        settings.fedPrice = {crossingAt(2.80) + margin, crossingAt(3.20) + margin,
                             crossingAt(3.60) + margin};
        ASSERT_GT(slope, 0);
        settings.priceCorrelation = 1;
        const std::optional<FeedyardRiskResult> inStep = runFeedyardRisk(season, settings);
        ASSERT_TRUE(inStep);
        EXPECT_EQ(inStep->chanceFinishingPaysMore, margin > 0 ? 1.0 : 0.0) << margin;
        settings.priceCorrelation = 0;
        const std::optional<FeedyardRiskResult> apart = runFeedyardRisk(season, settings);
        EXPECT_GT(apart->chanceFinishingPaysMore, 0.2) << margin;
        EXPECT_LT(apart->chanceFinishingPaysMore, 0.8) << margin;
    }
}

TEST(FeedyardRisk, GuessesOutOfOrderSayWhich) {
    FeedyardRiskSettings settings = fixedYard(costOfGainYard());
    settings.fedPrice = {250, 240, 260};
    EXPECT_EQ(feedyardRiskProblem(settings).value_or(""),
              "The fed price's low, most likely and high must rise in that order.");
}

} // namespace herdcalc
