#include "risk.h"
#include "riskspread.h"

#include <boost/math/distributions/beta.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace herdcalc {

namespace {

using K = InputKey;
constexpr int key(K k) {
    return static_cast<int>(k);
}

// FNV-1a over the bits of doubles.
uint64_t digestOf(const std::vector<double>& values) {
    uint64_t hash = 1469598103934665603u;
    for (double v : values) {
        const auto bits = std::bit_cast<uint64_t>(v);
        for (int b = 0; b < 8; ++b)
            hash = (hash ^ ((bits >> (8 * b)) & 0xFF)) * 1099511628211u;
    }
    return hash;
}

std::vector<double> figuresOf(const RiskResult& result) {
    std::vector<double> figures = {result.perHead.chanceOfLoss, result.perHead.mean,
                                   result.perHead.standardDeviation, result.herd.mean};
    figures.insert(figures.end(), result.perHead.percentiles.begin(),
                   result.perHead.percentiles.end());
    figures.insert(figures.end(), result.herd.percentiles.begin(), result.herd.percentiles.end());
    figures.insert(figures.end(), result.cumulative.begin(), result.cumulative.end());
    return figures;
}

} // namespace

// How many doubles lie between two (of one sign).
int64_t ulpsApart(double a, double b) {
    const auto ia = std::bit_cast<int64_t>(a);
    const auto ib = std::bit_cast<int64_t>(b);
    return ia > ib ? ia - ib : ib - ia;
}

// The portable logarithm and exponential against the C library's (itself
// within one unit), over many magnitudes and near 1, where a logarithm is
// hardest: within three units in the last place, as documented.
TEST(PortableMath, LogAndExpAgreeWithTheLibrary) {
    RiskRandom random(3);
    int64_t worstLog = 0;
    int64_t worstExp = 0;
    for (int i = 0; i < 1000000; ++i) {
        const double x = i % 2 ? std::ldexp(0.5 + random.uniform(),
                                            static_cast<int>(random.uniform() * 200) - 100)
                               : 1 + (random.uniform() - 0.5) *
                                         std::ldexp(1.0, -static_cast<int>(random.uniform() * 40));
        worstLog = std::max(worstLog, ulpsApart(portableLog(x), std::log(x)));
        const double y = (random.uniform() - 0.5) * 1400;
        worstExp = std::max(worstExp, ulpsApart(portableExp(y), std::exp(y)));
    }
    EXPECT_LE(worstLog, 3);
    EXPECT_LE(worstExp, 3);
    // The worst point of an earlier series (2.86 units).
    EXPECT_LE(ulpsApart(portableLog(1.0000004601750001), std::log(1.0000004601750001)), 3);
    EXPECT_EQ(portableLog(1), 0);
    EXPECT_EQ(portableExp(0), 1);
    EXPECT_EQ(portableExp(-800), 0);
}

// The ziggurat's normal draws: mean 0, variance 1, and the tails of a normal.
TEST(PortableMath, NormalDrawsHaveTheNormalsMoments) {
    RiskRandom random(11);
    constexpr int kDraws = 400000;
    double sum = 0, squares = 0, fourths = 0;
    int beyond3 = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double x = random.normal();
        sum += x;
        squares += x * x;
        fourths += x * x * x * x;
        beyond3 += std::fabs(x) > 3;
    }
    EXPECT_NEAR(sum / kDraws, 0, 4 / std::sqrt(double(kDraws)));
    EXPECT_NEAR(squares / kDraws, 1, 4 * std::sqrt(2.0 / kDraws));
    EXPECT_NEAR(fourths / kDraws, 3, 4 * std::sqrt(96.0 / kDraws));
    EXPECT_NEAR(beyond3 / double(kDraws), 0.0026998, 4 * std::sqrt(0.0027 / kDraws));
}

struct Shape {
    double a;
    double b;
};

class BetaSampler : public ::testing::TestWithParam<Shape> {};

// The sampled mean and variance of Beta(a, b) against the closed forms:
// the mean within four standard errors, the variance within 3 %.
TEST_P(BetaSampler, MeanAndVarianceOfTheClosedForms) {
    const auto [a, b] = GetParam();
    RiskRandom random(7);
    constexpr int kDraws = 200000;
    double sum = 0;
    double squares = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double x = random.beta(a, b);
        ASSERT_TRUE(x >= 0 && x <= 1) << x;
        sum += x;
        squares += x * x;
    }
    const double mean = a / (a + b);
    const double variance = a * b / ((a + b) * (a + b) * (a + b + 1));
    const double sampledMean = sum / kDraws;
    const double sampledVariance = squares / kDraws - sampledMean * sampledMean;
    EXPECT_NEAR(sampledMean, mean, 4 * std::sqrt(variance / kDraws));
    EXPECT_NEAR(sampledVariance, variance, 0.03 * variance);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BetaSampler,
                         ::testing::Values(Shape{1, 1}, Shape{2, 5}, Shape{0.5, 0.5}, Shape{5, 1},
                                           Shape{3, 3}, Shape{1.4, 4.6}, Shape{0.3, 2}));

struct Guess {
    double low;
    double mode;
    double high;
};

class PertSampler : public ::testing::TestWithParam<Guess> {};

// PERT draws against the beta distribution they stand for (Boost.Math):
// mean within four standard errors, variance within 3 %, and each decile
// of the draws at its quantile's probability within four standard errors.
// Whole shapes (the mode at an end, a quarter or the middle) are drawn as
// order statistics, the others from two gammas: both are checked.
TEST_P(PertSampler, DrawsFollowTheirBetaDistribution) {
    const auto [low, mode, high] = GetParam();
    const PertDistribution pert(low, mode, high);
    const boost::math::beta_distribution<double> beta(pert.alpha(), pert.beta());
    RiskRandom random(5);
    constexpr int kDraws = 200000;
    std::vector<double> fractions;
    double sum = 0;
    double squares = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double x = pert.draw(random);
        ASSERT_TRUE(x >= low && x <= high) << x;
        const double fraction = (x - low) / (high - low);
        fractions.push_back(fraction);
        sum += fraction;
        squares += fraction * fraction;
    }
    const double mean = boost::math::mean(beta);
    const double variance = boost::math::variance(beta);
    EXPECT_NEAR(sum / kDraws, mean, 4 * std::sqrt(variance / kDraws));
    EXPECT_NEAR(squares / kDraws - (sum / kDraws) * (sum / kDraws), variance, 0.03 * variance);
    std::sort(fractions.begin(), fractions.end());
    for (int decile = 1; decile < 10; ++decile) {
        const double p = decile / 10.0;
        EXPECT_NEAR(cdf(beta, fractions[static_cast<size_t>(p * kDraws)]), p,
                    4 * std::sqrt(p * (1 - p) / kDraws))
            << "decile " << decile;
    }
}

INSTANTIATE_TEST_SUITE_P(Guesses, PertSampler,
                         ::testing::Values(Guess{0.68, 0.8, 0.92}, Guess{1, 1, 6}, Guess{1, 6, 6},
                                           Guess{0, 1, 4}, Guess{0, 3, 4}, Guess{1, 2, 6},
                                           Guess{1.5, 2.1, 2.5}, Guess{10, 10.001, 20}));

// Ranks are whole numbers: each point of the cumulative curve and each
// percentile is the draw of rank ceil(p x n) of the sorted draws, for draw
// counts where p x n in floating point lands just above a whole number.
TEST(Risk, PercentilesAndCurveTakeTheDrawOfTheirRank) {
    for (int64_t draws : {100000, 1000, 1001, 56458, 99999}) {
        RiskSettings settings = defaultSpread();
        settings.draws = draws;
        const RiskResult result = *runRisk(settings);
        std::vector<double> sorted = riskDraws(settings);
        std::sort(sorted.begin(), sorted.end());
        const auto n = static_cast<int64_t>(sorted.size());
        auto ofRank = [&](int64_t numerator, int64_t denominator) {
            return sorted[std::max<int64_t>(1, (numerator * n + denominator - 1) / denominator) -
                          1];
        };
        for (int64_t k = 0; k <= 200; ++k)
            ASSERT_EQ(result.cumulative[k], ofRank(k, 200)) << draws << " draws, point " << k;
        for (size_t k = 0; k < kRiskPercentiles.size(); ++k)
            EXPECT_EQ(result.perHead.percentiles[k],
                      ofRank(static_cast<int64_t>(kRiskPercentiles[k]), 100));
        EXPECT_EQ(result.perHead.chanceOfLoss,
                  double(std::lower_bound(sorted.begin(), sorted.end(), 0.0) - sorted.begin()) / n);
    }
}

// A value as the tab takes it from a box (position / edit scale) gives the
// budget's own calculation value: a draw of a fixed input is the case's net
// return bit for bit, for every position of every input.
TEST(Risk, FixedInputAtEveryPositionIsTheCaseBitForBit) {
    for (int key = 0; key < kInputCount; ++key) {
        const InputSpec& input = inputSpec(key);
        // One budget an input: each shown value is set in it as a draw is.
        RiskSettings settings;
        settings.base = defaultScreen();
        settings.inputs = {{key, 0, 0, 0}};
        RiskBudget budget(settings);
        TInputSet inputs = defaultScreen();
        for (int32_t position = input.min; position <= input.max; ++position) {
            const double shown = static_cast<double>(position) / input.editScale;
            ASSERT_EQ(calculationOfShown(input, shown), calculationValue(input, position))
                << input.name << " at " << position;
            inputs[key] = position;
            ASSERT_EQ(budget.netReturn(&shown), computeBudget(inputs).netRet)
                << input.name << " at " << position;
        }
    }
}

// With every input fixed each draw is the case's own net return, exactly.
TEST(Risk, FixedInputsGiveTheCaseEveryTime) {
    for (int sellPrice : {80, 60}) {
        RiskSettings settings;
        settings.base = defaultScreen();
        settings.base.sellPrice = sellPrice;
        settings.inputs = {
            {key(K::sellPrice), sellPrice / 100.0, sellPrice / 100.0, sellPrice / 100.0}};
        settings.draws = 1000;
        const RiskResult result = *runRisk(settings);
        const double own = computeBudget(settings.base).netRet;
        EXPECT_EQ(result.caseNetReturn, own);
        for (double p : result.perHead.percentiles)
            EXPECT_EQ(p, own);
        EXPECT_EQ(result.perHead.chanceOfLoss, own < 0 ? 1.0 : 0.0);
        EXPECT_EQ(result.perHead.standardDeviation, 0);
        EXPECT_EQ(result.herd.percentiles[2], computeBudget(settings.base).ttlNetRet);
    }
}

// Net return is linear in the selling price: each percentile is the net
// return at the PERT's quantile (Boost.Math's beta quantile), to within the
// sampling error of 100,000 draws; the mean within four standard errors.
TEST(Risk, PercentilesOfOneLinearInputAgreeWithTheBetaQuantiles) {
    RiskSettings settings;
    settings.base = defaultScreen();
    const double low = 0.6, mode = 0.8, high = 1.1;
    settings.inputs = {{key(K::sellPrice), low, mode, high}};
    const RiskResult result = *runRisk(settings);
    const double alpha = 1 + 4 * (mode - low) / (high - low);
    const double beta = 1 + 4 * (high - mode) / (high - low);
    const boost::math::beta_distribution<double> pert(alpha, beta);
    const CaseBudget budget(settings.base);
    auto netReturnAt = [&](double price) {
        return budget.atPosition(key(K::sellPrice), price * 100).netRet;
    };
    // Net return back to the PERT's fraction: it is linear in the price.
    const double atLow = netReturnAt(low);
    const double atHigh = netReturnAt(high);
    for (size_t k = 0; k < kRiskPercentiles.size(); ++k) {
        const double p = kRiskPercentiles[k] / 100;
        const double expected = netReturnAt(low + (high - low) * quantile(pert, p));
        const double fraction = (result.perHead.percentiles[k] - atLow) / (atHigh - atLow);
        const double error = 4 * std::sqrt(p * (1 - p) / result.draws) + 1.0 / result.draws;
        EXPECT_NEAR(cdf(pert, fraction), p, error)
            << "P" << kRiskPercentiles[k] << " " << result.perHead.percentiles[k] << " against "
            << expected;
    }
    const double meanPrice = pertMean(low, mode, high);
    const double sd =
        (high - low) *
        std::sqrt(alpha * beta / ((alpha + beta) * (alpha + beta) * (alpha + beta + 1)));
    const double perDollar = (atHigh - atLow) / (high - low);
    EXPECT_NEAR(result.perHead.mean, netReturnAt(meanPrice),
                4 * perDollar * sd / std::sqrt(double(result.draws)));
    EXPECT_NEAR(result.perHead.chanceOfLoss, cdf(pert, (0 - atLow) / (atHigh - atLow)),
                4 * std::sqrt(0.25 / result.draws));
}

// What drives the risk: each input alone at its low and its high, the
// largest swing first; a linear input's swing is its slope times its spread.
TEST(Risk, DriversAreSortedBySwing) {
    const RiskResult result = *runRisk(defaultSpread());
    ASSERT_EQ(result.drivers.size(), 4u);
    for (size_t k = 1; k < result.drivers.size(); ++k)
        EXPECT_GE(result.drivers[k - 1].swing(), result.drivers[k].swing());
    const auto selling =
        std::find_if(result.drivers.begin(), result.drivers.end(),
                     [](const RiskDriver& d) { return d.inputKey == key(K::sellPrice); });
    const TBudgetResults own = computeBudget(defaultScreen());
    EXPECT_NEAR(selling->swing(), own.SalesWt * (1 - 0.02 - 0.02) * (0.92 - 0.68), 1e-9);
    EXPECT_EQ(result.drivers.front().inputKey, key(K::sellPrice));
}

// The same seed and settings give the same figures bit for bit; another seed
// gives others. The digest was recorded from a g++ build and is the same
// from clang++: the engine and every transform are portable.
TEST(Risk, SameSeedSameFiguresOnEveryBuild) {
    RiskSettings settings = defaultSpread();
    settings.slide = {10};
    const RiskResult first = *runRisk(settings);
    const RiskResult again = *runRisk(settings);
    EXPECT_EQ(figuresOf(first), figuresOf(again));
    EXPECT_EQ(digestOf(figuresOf(first)), 0xc38720a489c7b28bu)
        << std::hex << digestOf(figuresOf(first));
    settings.seed = 2;
    EXPECT_NE(figuresOf(*runRisk(settings)), figuresOf(first));
}

TEST(Risk, ARunCanBeCancelled) {
    int64_t asked = 0;
    const auto result = runRisk(defaultSpread(), [&](int64_t done) {
        asked = done;
        return done < 20000;
    });
    EXPECT_FALSE(result);
    EXPECT_GE(asked, 20000);
}

// The histogram holds every draw, in bins of one sign where there are losses
// and profits; the cumulative curve rises from the lowest to the highest.
TEST(Risk, HistogramAndCumulativeCurve) {
    RiskSettings settings = defaultSpread();
    settings.base.sellPrice = 70; // both losses and profits
    const RiskResult result = *runRisk(settings);
    int64_t total = 0;
    for (int64_t count : result.histogram)
        total += count;
    EXPECT_EQ(total, result.draws);
    const double zeroBin = -result.histogramFrom / result.histogramWidth;
    EXPECT_NEAR(zeroBin, std::round(zeroBin), 1e-9);
    ASSERT_EQ(result.cumulative.size(), 201u);
    EXPECT_TRUE(std::is_sorted(result.cumulative.begin(), result.cumulative.end()));
    EXPECT_EQ(result.cumulative[100], result.perHead.percentiles[2]);
    EXPECT_GT(result.perHead.chanceOfLoss, 0);
    EXPECT_LT(result.perHead.chanceOfLoss, 1);
}

} // namespace herdcalc

namespace herdcalc {

// The worked example of the README: the Default Screen with the starting
// spread, no slide, 100,000 draws and seed 1.
TEST(Risk, TheReadmesWorkedExample) {
    const RiskResult result = *runRisk(defaultSpread());
    const TRegionalSettings us = TRegionalSettings::usEnglish();
    EXPECT_EQ(numberText(result.perHead.chanceOfLoss * 100, 0, 1, us), "3.4");
    EXPECT_EQ(moneyText(result.perHead.percentiles[1], 0, 2, us), "$14.52");
    EXPECT_EQ(moneyText(result.perHead.percentiles[2], 0, 2, us), "$54.46");
    EXPECT_EQ(moneyText(result.perHead.percentiles[3], 0, 2, us), "$95.86");
    EXPECT_EQ(moneyText(result.herd.percentiles[1], 0, 2, us), "$1,452.31");
    EXPECT_EQ(moneyText(result.herd.percentiles[2], 0, 2, us), "$5,445.83");
    EXPECT_EQ(moneyText(result.herd.percentiles[3], 0, 2, us), "$9,585.90");
    EXPECT_EQ(result.drivers.front().inputKey, key(K::sellPrice));
    EXPECT_EQ(result.drivers[1].inputKey, key(K::adg));
}

} // namespace herdcalc
