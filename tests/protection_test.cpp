#include "protection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace herdcalc {

namespace {

// To the cent, as the publications print them.
double cents(double dollars) {
    return std::round(dollars * 100) / 100;
}

} // namespace

// LRP: an indemnity of 1,000 head x 11 cwt x ($66.24 - $65.21), and a
// gross premium of $9.09/cwt at a coverage price of $181.17 on an expected
// ending value of $182.94 (99 %, subsidy 35 %) that costs $5.91/cwt.
TEST(Lrp, PublishedExamples) {
    EXPECT_EQ(cents(lrpIndemnity(66.24, 65.21, 1000 * 11.0)), 11330.00);
    EXPECT_EQ(lrpIndemnity(66.24, 70, 11000), 0);
    LrpPolicy policy;
    policy.expectedEndingValue = 182.94;
    policy.coveragePrice = 181.17;
    policy.premium = 9.09;
    policy.premiumIsGross = true;
    EXPECT_EQ(lrpSubsidyShare(policy.coverageLevel(), false), 0.35);
    EXPECT_EQ(cents(policy.producerPremium()), 5.91);
    policy.premiumIsGross = false; // the producer's quote is what he pays
    EXPECT_EQ(policy.producerPremium(), 9.09);

    // The payoff on the index x factor: 1,000 steers of 1,100 lb (factor
    // 1.00 at 600 lb and over) at an index of $65.21 under $66.24 cover.
    LrpPolicy covered;
    covered.weight = lrpWeightClassOf(1100);
    covered.coveragePrice = 66.24;
    covered.head = 1000;
    covered.targetWeight = 1100;
    EXPECT_EQ(cents(lrpPayoff(covered, 65.21)), 11330.00);
    covered.premium = 1.50; // paid whatever happens
    EXPECT_EQ(cents(lrpPayoff(covered, 80)), -16500.00);
}

struct SubsidyBand {
    double level;
    bool beginning;
    double share;
};

class LrpSubsidy : public ::testing::TestWithParam<SubsidyBand> {};

TEST_P(LrpSubsidy, OfTheCoverageLevel) {
    const auto [level, beginning, share] = GetParam();
    EXPECT_DOUBLE_EQ(lrpSubsidyShare(level, beginning), share) << level;
}

INSTANTIATE_TEST_SUITE_P(
    Bands, LrpSubsidy,
    ::testing::Values(SubsidyBand{1.00, false, 0.35}, SubsidyBand{0.95, false, 0.35},
                      SubsidyBand{0.9499, false, 0.40}, SubsidyBand{0.90, false, 0.40},
                      SubsidyBand{0.8999, false, 0.45}, SubsidyBand{0.85, false, 0.45},
                      SubsidyBand{0.8499, false, 0.50}, SubsidyBand{0.80, false, 0.50},
                      SubsidyBand{0.7999, false, 0.55}, SubsidyBand{0.70, false, 0.55},
                      SubsidyBand{0.99, true, 0.45}, SubsidyBand{0.72, true, 0.65},
                      SubsidyBand{0.69, false, 0.0}));

// Quotes in whole cents that sit exactly on a band's edge: each expected
// ending value from $100.00 to $400.00 by 10 cents with the coverage price
// at exactly 90 % (and 70 %, 80 %, 85 %, 95 %) of it. Their quotients in
// double often fall a hair below the edge (90.36 / 100.40); the band is the
// one of the level as shown, to the hundredth of a per cent.
TEST(Lrp, CoverageLevelsOnABandEdgeGetThatBand) {
    const struct {
        int percent;
        double share;
    } edges[] = {{70, 0.55}, {80, 0.50}, {85, 0.45}, {90, 0.40}, {95, 0.35}};
    EXPECT_EQ(lrpSubsidyShare(90.36 / 100.40, false), 0.40);
    EXPECT_EQ(lrpSubsidyShare(91.21 / 130.30, false), 0.55);
    for (const auto& edge : edges) {
        int wrong = 0;
        for (int64_t expectedCents = 10000; expectedCents <= 40000; expectedCents += 10) {
            const int64_t coverageCents = expectedCents * edge.percent / 100;
            LrpPolicy policy;
            policy.expectedEndingValue = static_cast<double>(expectedCents) / 100;
            policy.coveragePrice = static_cast<double>(coverageCents) / 100;
            if (lrpSubsidyShare(policy.coverageLevel(), false) != edge.share) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << edge.percent << " %";
    }
}

TEST(Lrp, PriceAdjustmentFactors) {
    using C = CattleClass;
    using W = LrpWeightClass;
    const struct {
        C cattle;
        double light;
        double heavy;
    } table[] = {{C::Steers, 1.10, 1.00},
                 {C::Heifers, 1.00, 0.90},
                 {C::Brahman, 1.00, 0.90},
                 {C::Dairy, 0.50, 0.50}};
    for (const auto& row : table) {
        EXPECT_EQ(lrpPriceAdjustmentFactor(row.cattle, W::Under600), row.light);
        EXPECT_EQ(lrpPriceAdjustmentFactor(row.cattle, W::From600To1000), row.heavy);
    }
    EXPECT_EQ(lrpWeightClassOf(599.9), W::Under600);
    EXPECT_EQ(lrpWeightClassOf(600), W::From600To1000);
}

// A put: a $134 strike for a $2 premium with a basis of -$10 floors the
// cash price at $122; its payoff on the futures is never below the
// premium and commission paid.
TEST(Put, FloorAndPayoff) {
    const PutOption put{134, 2, 0, 3};
    EXPECT_EQ(cents(putFloorPrice(put, -10)), 122.00);
    for (double futures = 80; futures <= 200; futures += 0.25)
        EXPECT_GE(putPayoff(put, futures) +
                      put.contracts * (kCwtPerContract * put.premium + put.commission),
                  0)
            << futures;
    EXPECT_EQ(putPayoff(put, 124), 3 * 500 * (10 - 2.0));
    EXPECT_EQ(putPayoff({134, 2, 50, 1}, 150), -1050);
    EXPECT_EQ(putPayoff({0, 0, 0, 2}, 150), 0); // a strike of 0 protects nothing
}

// A fence: an $80 put at $2.50 and a sold $86 call at $2.20, basis -$1:
// the price stays between $78.70 and $84.70; $80.70 at a cash price of
// $81, $84.70 at $90, $78.70 at $73.
TEST(Fence, FloorCeilingAndRealisedPrices) {
    const Fence fence{{80, 2.50, 0, 1}, 86, 2.20};
    EXPECT_EQ(cents(fenceFloorPrice(fence, -1)), 78.70);
    EXPECT_EQ(cents(fenceCeilingPrice(fence, -1)), 84.70);
    EXPECT_EQ(cents(fenceRealisedPrice(fence, 81, -1)), 80.70);
    EXPECT_EQ(cents(fenceRealisedPrice(fence, 90, -1)), 84.70);
    EXPECT_EQ(cents(fenceRealisedPrice(fence, 73, -1)), 78.70);
    // The payoff for the herd is the realised price less the cash price,
    // for each cwt of the contracts.
    for (double cash : {73.0, 81.0, 90.0})
        EXPECT_NEAR(fencePayoff(fence, cash + 1),
                    (fenceRealisedPrice(fence, cash, -1) - cash) * kCwtPerContract, 1e-9);
}

// A forward contract's price slides with the sale weight, both ways.
TEST(Forward, PriceSlidesWithTheSaleWeight) {
    const ForwardContract contract{320, 800, 8, 60};
    EXPECT_EQ(forwardPrice(contract, 800), 320);
    EXPECT_EQ(forwardPrice(contract, 850), 316);
    EXPECT_EQ(forwardPrice(contract, 750), 324);
}

} // namespace herdcalc
