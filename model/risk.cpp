#include "risk.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace herdcalc {

namespace {

// A draw is checked for cancelling this often.
constexpr int64_t kDrawsBetweenChecks = 4096;

constexpr double kLn2High = 0x1.62e42fefa3800p-1; // ln 2 in two parts: k x high is exact
constexpr double kLn2Low = 0x1.ef35793c76730p-45;

// The ziggurat's layers: the normal density cut into 128 strips of equal
// area, the bottom one with its tail beyond kTail (Doornik's constants).
constexpr int kLayers = 128;
constexpr double kTail = 3.442619855899;
constexpr double kLayerArea = 9.91256303526217e-3;

struct Ziggurat {
    Ziggurat() {
        double f = portableExp(-0.5 * kTail * kTail);
        x[0] = kLayerArea / f;
        x[1] = kTail;
        x[kLayers] = 0;
        for (int i = 2; i < kLayers; ++i) {
            x[i] = std::sqrt(-2 * portableLog(kLayerArea / x[i - 1] + f));
            f = portableExp(-0.5 * x[i] * x[i]);
        }
        for (int i = 0; i < kLayers; ++i)
            ratio[i] = x[i + 1] / x[i];
    }
    std::array<double, kLayers + 1> x;
    std::array<double, kLayers> ratio;
};

const Ziggurat& ziggurat() {
    static const Ziggurat layers;
    return layers;
}

// The constants of Marsaglia and Tsang's method for one shape (>= 1).
struct GammaShape {
    explicit GammaShape(double shape) : d(shape - 1.0 / 3.0), c(1.0 / std::sqrt(9.0 * d)) {}
    double d;
    double c;
};

double gammaOf(RiskRandom& random, const GammaShape& shape) {
    for (;;) {
        double x;
        double v;
        do {
            x = random.normal();
            v = 1.0 + shape.c * x;
        } while (v <= 0);
        v = v * v * v;
        const double u = 1.0 - random.uniform(); // (0, 1]: its log is finite
        const double x2 = x * x;
        if (u < 1.0 - 0.0331 * (x2 * x2)) return shape.d * v;
        if (portableLog(u) < 0.5 * x2 + shape.d * (1.0 - v + portableLog(v))) return shape.d * v;
    }
}

// One uncertain input's PERT, its constants worked out once.
struct Pert {
    Pert(double low, double mode, double high)
        : low(low), width(high - low), alpha(width > 0 ? 1 + 4 * (mode - low) / width : 1),
          beta(width > 0 ? 1 + 4 * (high - mode) / width : 1), gammaAlpha(alpha), gammaBeta(beta) {}
    double draw(RiskRandom& random) const {
        if (width <= 0) return low;
        const double x = gammaOf(random, gammaAlpha);
        const double y = gammaOf(random, gammaBeta);
        return low + width * (x / (x + y));
    }
    double low;
    double width;
    double alpha; // PERT shapes are never below 1
    double beta;
    GammaShape gammaAlpha;
    GammaShape gammaBeta;
};

size_t rankOf(double percent, size_t count) {
    // Nearest rank: the smallest value with at least percent % of the draws at or below it.
    const auto rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(count)));
    return std::clamp<size_t>(rank, 1, count) - 1;
}

// Mean, spread and chances of draws already sorted.
RiskSummary summaryOf(const std::vector<double>& sorted, double target) {
    RiskSummary summary;
    const auto n = static_cast<double>(sorted.size());
    if (sorted.front() == sorted.back()) {
        // All alike: that value, spread 0 (a sum would round).
        summary.mean = sorted.front();
        summary.chanceOfLoss = sorted.front() < 0;
        summary.chanceBelowTarget = sorted.front() < target;
        summary.percentiles.fill(sorted.front());
        return summary;
    }
    double sum = 0;
    for (double x : sorted)
        sum += x;
    summary.mean = sum / n;
    double squares = 0;
    for (double x : sorted)
        squares += (x - summary.mean) * (x - summary.mean);
    summary.standardDeviation = sorted.size() > 1 ? std::sqrt(squares / (n - 1)) : 0;
    summary.chanceOfLoss =
        static_cast<double>(std::lower_bound(sorted.begin(), sorted.end(), 0.0) - sorted.begin()) /
        n;
    summary.chanceBelowTarget =
        static_cast<double>(std::lower_bound(sorted.begin(), sorted.end(), target) -
                            sorted.begin()) /
        n;
    for (size_t k = 0; k < kRiskPercentiles.size(); ++k)
        summary.percentiles[k] = sorted[rankOf(kRiskPercentiles[k], sorted.size())];
    return summary;
}

// Bins from the lowest to the highest draw; where there are losses and
// profits 0 is the edge between two bins, so that a bin is one or the other.
void fillHistogram(const std::vector<double>& sorted, RiskResult& result) {
    const double low = sorted.front();
    const double high = sorted.back();
    if (high == low) {
        result.histogramWidth = 1;
        result.histogramFrom = low - kHistogramBins / 2;
    } else if (low < 0 && high > 0) {
        const int losing =
            std::clamp(static_cast<int>(std::lround(kHistogramBins * -low / (high - low))), 1,
                       kHistogramBins - 1);
        result.histogramWidth = std::max(-low / losing, high / (kHistogramBins - losing));
        result.histogramFrom = -losing * result.histogramWidth;
    } else {
        result.histogramWidth = (high - low) / kHistogramBins;
        result.histogramFrom = low;
    }
    for (double x : sorted) {
        const auto bin = static_cast<int>((x - result.histogramFrom) / result.histogramWidth);
        ++result.histogram[std::clamp(bin, 0, kHistogramBins - 1)];
    }
}

} // namespace

Xoshiro256::Xoshiro256(uint64_t seed) {
    for (uint64_t& word : m_state) {
        uint64_t z = (seed += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        word = z ^ (z >> 31);
    }
}

namespace {

// 1/1, 1/3, 1/5, ...: the atanh series' coefficients.
constexpr std::array<double, 13> kOddReciprocals = {
    1.0,      1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9,  1.0 / 11, 1.0 / 13,
    1.0 / 15, 1.0 / 17, 1.0 / 19, 1.0 / 21, 1.0 / 23, 1.0 / 25};

constexpr uint64_t kExponentBits = 0x7ffull << 52;

} // namespace

double portableLog(double x) {
    // x = m 2^e with m in [1/sqrt 2, sqrt 2); log m = 2 atanh s, s = (m-1)/(m+1).
    int e;
    double m;
    const auto bits = std::bit_cast<uint64_t>(x);
    if ((bits & kExponentBits) == 0) { // subnormal: rare, by the library's exact frexp
        m = std::frexp(x, &e);
    } else {
        e = static_cast<int>((bits & kExponentBits) >> 52) - 1022;
        m = std::bit_cast<double>((bits & ~kExponentBits) | (uint64_t{1022} << 52));
    }
    if (m < 0.70710678118654752440) {
        m *= 2;
        --e;
    }
    const double s = (m - 1) / (m + 1); // |s| <= 0.1716: 13 terms reach the last bit
    const double s2 = s * s;
    double series = kOddReciprocals.back();
    for (int k = static_cast<int>(kOddReciprocals.size()) - 2; k >= 0; --k)
        series = kOddReciprocals[k] + s2 * series;
    return (e * kLn2High + 2 * s * series) + e * kLn2Low;
}

double portableExp(double x) {
    if (x < -745) return 0;
    if (x > 709) return HUGE_VAL;
    // x = k ln 2 + r with |r| <= ln 2 / 2; exp r by its series to degree 14.
    const double t = x / (kLn2High + kLn2Low);
    const int k = static_cast<int>(t < 0 ? t - 0.5 : t + 0.5);
    const double r = (x - k * kLn2High) - k * kLn2Low;
    double series = 1;
    for (int n = 14; n >= 1; --n)
        series = 1 + (r / n) * series;
    if (k < -1021) return std::ldexp(series, k); // the result is subnormal: rare
    return series * std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

RiskRandom::RiskRandom(uint64_t seed)
    : m_engine(seed), m_width(ziggurat().x.data()), m_ratio(ziggurat().ratio.data()) {}

double RiskRandom::normalOutsideTheBox(int layer, double u) {
    if (layer == 0) {
        // The tail beyond kTail, by Marsaglia's method.
        double x;
        double y;
        do {
            x = portableLog(1.0 - uniform()) / kTail;
            y = portableLog(1.0 - uniform());
        } while (-2 * y < x * x);
        return u < 0 ? x - kTail : kTail - x;
    }
    // Between the layer's box and the curve: under the curve, or draw again.
    const double x = u * m_width[layer];
    const double f0 = portableExp(-0.5 * (m_width[layer] * m_width[layer] - x * x));
    const double f1 = portableExp(-0.5 * (m_width[layer + 1] * m_width[layer + 1] - x * x));
    if (f1 + uniform() * (f0 - f1) < 1.0) return x;
    return normal();
}

double RiskRandom::gamma(double shape) {
    if (shape < 1) {
        // Gamma(a) = Gamma(a + 1) x U^(1/a) for shapes below 1.
        const double g = gammaOf(*this, GammaShape(shape + 1));
        return g * portableExp(portableLog(1.0 - uniform()) / shape);
    }
    return gammaOf(*this, GammaShape(shape));
}

double RiskRandom::beta(double a, double b) {
    const double x = gamma(a);
    const double y = gamma(b);
    return x / (x + y);
}

double pertMean(double low, double mode, double high) {
    return (low + 4 * mode + high) / 6;
}

RiskBudget::RiskBudget(const RiskSettings& settings) : m_budget(settings.base, settings.slide) {
    for (const UncertainInput& input : settings.inputs) {
        const InputSpec& inputRow = inputSpec(input.inputKey);
        m_keys.push_back(input.inputKey);
        m_toCalculation.push_back(static_cast<double>(inputRow.editScale) / inputRow.divisor);
    }
}

TBudgetResults RiskBudget::of(const std::vector<double>& values) const {
    BudgetValues calculation = m_budget.values();
    for (size_t i = 0; i < m_keys.size(); ++i)
        calculation[m_keys[i]] = values[i] * m_toCalculation[i];
    return m_budget.of(calculation);
}

std::optional<RiskResult> runRisk(const RiskSettings& settings,
                                  const std::function<bool(int64_t done)>& keepGoing) {
    const RiskBudget budget(settings);
    const auto draws = static_cast<size_t>(std::clamp(settings.draws, kFewestDraws, kMostDraws));
    std::vector<Pert> perts;
    std::vector<double> mostLikely;
    bool headIsUncertain = false;
    for (const UncertainInput& input : settings.inputs) {
        perts.emplace_back(input.low, input.mostLikely, input.high);
        mostLikely.push_back(input.mostLikely);
        headIsUncertain |= input.inputKey == static_cast<int>(InputKey::NoHead);
    }

    RiskRandom random(settings.seed);
    std::vector<double> perHead(draws);
    std::vector<double> herd(headIsUncertain ? draws : 0);
    std::vector<double> values(perts.size());
    for (size_t i = 0; i < draws; ++i) {
        if (i % kDrawsBetweenChecks == 0 && keepGoing && !keepGoing(static_cast<int64_t>(i)))
            return std::nullopt;
        for (size_t k = 0; k < perts.size(); ++k)
            values[k] = perts[k].draw(random);
        const TBudgetResults results = budget.of(values);
        perHead[i] = results.netRet;
        if (headIsUncertain) herd[i] = results.ttlNetRet;
    }

    RiskResult result;
    result.draws = static_cast<int64_t>(draws);
    result.caseNetReturn = computeBudget(settings.base).netRet;
    result.mostLikelyNetReturn = budget.of(mostLikely).netRet;
    std::sort(perHead.begin(), perHead.end());
    result.perHead = summaryOf(perHead, settings.target);
    if (headIsUncertain) {
        std::sort(herd.begin(), herd.end());
        result.herd = summaryOf(herd, settings.target);
        result.herd.chanceBelowTarget = result.perHead.chanceBelowTarget;
    } else {
        // Every draw's herd figure is its figure per head times the same
        // head count: the same order, so the same draws give the percentiles.
        const double head =
            calculationValue(inputSpec(InputKey::NoHead),
                             rangeRule(inputSpec(InputKey::NoHead), settings.base.NoHead));
        herd = perHead;
        for (double& x : herd)
            x *= head;
        result.herd = summaryOf(herd, settings.target * head);
        result.herd.chanceBelowTarget = result.perHead.chanceBelowTarget;
    }
    fillHistogram(perHead, result);
    constexpr int kCurvePoints = 201; // every half per cent
    for (int k = 0; k < kCurvePoints; ++k)
        result.cumulative.push_back(perHead[rankOf(k * 100.0 / (kCurvePoints - 1), draws)]);

    for (size_t k = 0; k < perts.size(); ++k) {
        std::vector<double> at = mostLikely;
        RiskDriver driver{settings.inputs[k].inputKey, 0, 0};
        at[k] = settings.inputs[k].low;
        driver.atLow = budget.of(at).netRet;
        at[k] = settings.inputs[k].high;
        driver.atHigh = budget.of(at).netRet;
        result.drivers.push_back(driver);
    }
    std::stable_sort(
        result.drivers.begin(), result.drivers.end(),
        [](const RiskDriver& a, const RiskDriver& b) { return a.swing() > b.swing(); });
    return result;
}

} // namespace herdcalc
