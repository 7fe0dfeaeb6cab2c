#include "risk.h"
#include "riskspread.h"
#include "spring2026.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace herdcalc {

namespace {

using K = InputKey;
constexpr int key(K k) {
    return static_cast<int>(k);
}

Protection putAt(double strike, double premium, double contracts) {
    Protection put;
    put.kind = Protection::Kind::Put;
    put.put = {strike, premium, 0, contracts};
    return put;
}

} // namespace

// A protection that protects nothing (a coverage price or strike of 0, no
// premium, no head contracted) gives the unprotected figures bit for bit,
// from the same draws; so does a fixed basis of any size.
TEST(ProtectedRisk, NoProtectionGivesTheUnprotectedFigures) {
    RiskSettings settings = defaultSpread(20000);
    const RiskResult plain = *runRisk(settings);
    Protection lrp;
    lrp.kind = Protection::Kind::Lrp;
    lrp.lrp.head = 100;
    lrp.lrp.targetWeight = 576;
    Protection fence = putAt(0, 0, 2);
    fence.kind = Protection::Kind::Fence;
    fence.callStrike = 1e9;
    Protection forward;
    forward.kind = Protection::Kind::Forward;
    forward.forward = {80, 576, 8, 0};
    settings.protections = {lrp, putAt(0, 0, 2), fence, forward};
    settings.basis = {-7, -7, -7};
    const RiskResult result = *runRisk(settings);
    EXPECT_EQ(result.perHead.percentiles, plain.perHead.percentiles);
    EXPECT_EQ(result.perHead.mean, plain.perHead.mean);
    EXPECT_EQ(result.cumulative, plain.cumulative);
    for (const ProtectionFigures& figures : result.protections) {
        EXPECT_EQ(figures.perHead.percentiles, plain.perHead.percentiles);
        EXPECT_EQ(figures.perHead.mean, plain.perHead.mean);
        EXPECT_EQ(figures.expectedCost, 0);
        EXPECT_EQ(figures.floor, result.floor);
    }
}

// A put pays on the futures draw: with it the net return per head is never
// below the unprotected one less the premium and commission per head, and
// its floor is the net return at the floor price.
TEST(ProtectedRisk, APutPaysOnTheFuturesAndNeverCostsMoreThanItsPrice) {
    RiskSettings settings = defaultSpread(20000);
    settings.basis = {-5, 0, 5};
    const double cwt = computeBudget(settings.base).SalesWt * 100 / 100; // lb for the herd / 100
    const double contracts = std::round(cwt / kCwtPerContract);
    settings.protections = {putAt(78, 1.5, contracts)};
    settings.protections[0].put.commission = 30;
    const std::vector<double> plain = riskDraws(settings);
    const std::vector<double> withPut = protectedRiskDraws(settings).front();
    const double price = contracts * (kCwtPerContract * 1.5 + 30) / 100; // per head
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_GE(withPut[i], plain[i] - price - 1e-9) << i;
    const RiskResult result = *runRisk(settings);
    // The floor: selling price and basis at their lows, the put in the money.
    EXPECT_GT(result.protections[0].floor, result.floor);
    EXPECT_LT(result.protections[0].perHead.chanceOfLoss, result.perHead.chanceOfLoss);
    EXPECT_NEAR(result.protections[0].expectedCost,
                result.perHead.mean - result.protections[0].perHead.mean, 1e-12);
}

// Iman and Conover's reordering keeps every column's values (sorted, they
// are the same) and brings the rank correlations within 0.05 of the
// target at 10,000 draws.
TEST(Correlation, ImanConoverKeepsTheValuesAndReachesTheTarget) {
    RiskRandom random(9);
    std::vector<std::vector<double>> columns(3);
    const PertDistribution perts[] = {{0.6, 0.8, 1.1}, {1.2, 2, 2.4}, {-5, 0, 5}};
    for (size_t k = 0; k < 3; ++k)
        for (int i = 0; i < 10000; ++i)
            columns[k].push_back(perts[k].draw(random));
    std::vector<std::vector<double>> sortedBefore = columns;
    for (auto& column : sortedBefore)
        std::sort(column.begin(), column.end());
    SquareMatrix target = SquareMatrix::identity(3);
    target.at(0, 1) = target.at(1, 0) = 0.94;
    target.at(0, 2) = target.at(2, 0) = -0.4;
    target.at(1, 2) = target.at(2, 1) = -0.3;
    imanConover(columns, target, 1);
    for (size_t k = 0; k < 3; ++k) {
        std::vector<double> sorted = columns[k];
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, sortedBefore[k]) << k;
    }
    EXPECT_NEAR(rankCorrelationOf(columns[0], columns[1]), 0.94, 0.05);
    EXPECT_NEAR(rankCorrelationOf(columns[0], columns[2]), -0.4, 0.05);
    EXPECT_NEAR(rankCorrelationOf(columns[1], columns[2]), -0.3, 0.05);
}

TEST(Correlation, ATableThatIsNotPositiveDefiniteIsRefused) {
    RiskSettings settings = defaultSpread(20000);
    settings.correlations = {{key(K::sellPrice), key(K::purchPrice), 0.9},
                             {key(K::sellPrice), key(K::adg), 0.9},
                             {key(K::purchPrice), key(K::adg), -0.9}};
    EXPECT_TRUE(correlationProblem(settings));
    settings.correlations.pop_back();
    EXPECT_TRUE(correlationProblem(settings)); // 0.9 with each of two that do not move together
    settings.correlations.back().rank = 0.3;
    EXPECT_FALSE(correlationProblem(settings));
    settings.correlations = {{key(K::sellPrice), key(K::purchPrice), 1.2}};
    EXPECT_TRUE(correlationProblem(settings));
}

TEST(Correlation, NormalQuantileAgainstKnownValues) {
    EXPECT_EQ(normalQuantile(0.5), 0);
    EXPECT_NEAR(normalQuantile(0.975), 1.959963984540054, 1e-15);
    EXPECT_NEAR(normalQuantile(0.001), -3.090232306167814, 1e-14);
    EXPECT_NEAR(normalQuantile(1e-10), -6.361340902404056, 1e-13);
}

// Two inputs in which the net return is linear (the two prices), drawn a
// million times with a rank correlation: the mean and the standard
// deviation of the net return are those of the closed form, within three
// standard errors. The prices' draws are PERT(3, 3), near enough normal
// that their correlation is that of their normal scores, 2 sin(pi r / 6).
TEST(ProtectedRisk, CorrelatedPricesGiveTheClosedFormsMeanAndSpread) {
    RiskSettings settings;
    settings.base = defaultScreen();
    settings.inputs = {{key(K::sellPrice), 0.6, 0.8, 1.0}, {key(K::purchPrice), 0.7, 0.9, 1.1}};
    settings.draws = kMostDraws;
    const double rank = 0.5;
    settings.correlations = {{key(K::sellPrice), key(K::purchPrice), rank}};
    const std::vector<double> draws = riskDraws(settings);
    const auto n = static_cast<double>(draws.size());
    const double mean = std::accumulate(draws.begin(), draws.end(), 0.0) / n;
    double squares = 0;
    for (double x : draws)
        squares += (x - mean) * (x - mean);
    const double sd = std::sqrt(squares / (n - 1));

    // Net return = c + a sp - b pp: the slopes from the budget itself.
    const CaseBudget budget(settings.base);
    const auto at = [&](double sp, double pp) {
        BudgetValues values = budget.values();
        values[key(K::sellPrice)] = sp;
        values[key(K::purchPrice)] = pp;
        return computeBudgetOfValues(values).netRet;
    };
    const double a = at(1.0, 0.9) - at(0.0, 0.9);
    const double b = at(0.8, 0.0) - at(0.8, 1.0);
    const double pertSd = 0.4 / std::sqrt(28.0); // PERT(3,3) over a width of 0.4
    const double rho = normalCorrelationOfRank(rank);
    const double expectedMean = at(0.8, 0.9);
    const double expectedSd = std::sqrt(a * a * pertSd * pertSd + b * b * pertSd * pertSd -
                                        2 * a * b * rho * pertSd * pertSd);
    EXPECT_NEAR(mean, expectedMean, 3 * expectedSd / std::sqrt(n));
    EXPECT_NEAR(sd, expectedSd, 3 * expectedSd / std::sqrt(n));
}

// The README's worked example: the Default Screen with the starting spread
// and a basis of $5 either side of 0, 100,000 draws and seed 1; a put at
// $78/cwt for $1.50 (one contract), and LRP at $84 on an expected ending
// value of $88 (95.45 %) quoted at $1.40/cwt for the 100 steers of 576 lb.
TEST(ProtectedRisk, TheReadmesWorkedExample) {
    RiskSettings settings = defaultSpread(20000);
    settings.draws = 100000;
    settings.basis = {-5, 0, 5};
    Protection lrp;
    lrp.kind = Protection::Kind::Lrp;
    lrp.lrp = {CattleClass::Steers, LrpWeightClass::Under600, 88, 84, 1.4, false, false, 100, 576};
    settings.protections = {putAt(78, 1.5, 1), lrp};
    const RiskResult result = *runRisk(settings);
    const TRegionalSettings us = TRegionalSettings::usEnglish();
    const auto chance = [&](double value) { return numberText(value * 100, 0, 1, us); };
    const auto money = [&](double value) { return moneyText(value, 0, 2, us); };
    EXPECT_EQ(chance(result.perHead.chanceOfLoss), "4.4");
    EXPECT_EQ(money(result.floor), "($36.98)");
    EXPECT_EQ(chance(result.protections[0].perHead.chanceOfLoss), "1.8");
    EXPECT_EQ(money(result.protections[0].floor), "$5.52");
    EXPECT_EQ(money(result.protections[0].expectedCost), "$2.42");
    EXPECT_EQ(chance(result.protections[1].perHead.chanceOfLoss), "2.9");
    EXPECT_EQ(money(result.protections[1].floor), "$7.95");
    EXPECT_EQ(money(result.protections[1].expectedCost), "$4.59");
}

} // namespace herdcalc

namespace herdcalc {

// The Kansas case's steers sell at $3.20/lb (833 lb) with the feeder
// futures at the sale at $350/cwt: the basis is most likely -$30, $5
// either side. The futures draws are centred on $350, so LRP at $340 for
// $8 and a put at $340 for $13 each cost more than they pay out on
// average: both expected costs are above 0 (they were -$108.49 and -$66.03
// when the futures were drawn around the cash price). The unprotected
// figures do not depend on where the futures stand.
TEST(ProtectedRisk, ProtectionIsAnchoredOnTheFuturesNotTheCashPrice) {
    RiskSettings settings;
    settings.base = kSpring2026;
    settings.ranges = Ranges::Today;
    settings.inputs = {{key(K::sellPrice), 2.72, 3.2, 3.68},
                       {key(K::adg), 1.5, 2, 2.5},
                       {key(K::deathLoss), 0.75, 1.5, 4.5},
                       {key(K::purchPrice), 3.4675, 3.65, 3.8325}};
    settings.draws = 20000;
    settings.basis = {-5, 0, 5};
    const RiskResult atTheCashPrice = *runRisk(settings);

    settings.basis = {-35, -30, -25};
    Protection lrp;
    lrp.kind = Protection::Kind::Lrp;
    lrp.lrp.cattle = CattleClass::Steers;
    lrp.lrp.weight = lrpWeightClassOf(833);
    lrp.lrp.expectedEndingValue = 350;
    lrp.lrp.coveragePrice = 340;
    lrp.lrp.premium = 8;
    lrp.lrp.head = 120;
    lrp.lrp.targetWeight = 833;
    settings.protections = {lrp, putAt(340, 13, 2)};
    const RiskResult anchored = *runRisk(settings);
    EXPECT_GT(anchored.protections[0].expectedCost, 0);
    EXPECT_GT(anchored.protections[1].expectedCost, 0);
    // Each premium exceeds the mean payout per cwt: the expected cost per
    // head is no more than the premium's share of a head.
    EXPECT_LT(anchored.protections[0].expectedCost, 8 * 833.0 / 100);
    EXPECT_LT(anchored.protections[1].expectedCost, 13 * 2 * 500.0 / 120);

    // The cash price is the futures plus the basis either way.
    EXPECT_NEAR(anchored.perHead.mean, atTheCashPrice.perHead.mean, 1e-6);
    EXPECT_EQ(anchored.perHead.chanceOfLoss, atTheCashPrice.perHead.chanceOfLoss);
    for (size_t k = 0; k < kRiskPercentiles.size(); ++k)
        EXPECT_NEAR(anchored.perHead.percentiles[k], atTheCashPrice.perHead.percentiles[k], 1e-6);
    EXPECT_NEAR(anchored.floor, atTheCashPrice.floor, 1e-6);
}

} // namespace herdcalc
