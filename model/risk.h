// The chance of a loss: the budget of one case drawn many times, each
// uncertain input from a PERT distribution over a producer's three-point
// guess (low, most likely, high), with the price slide applied to every
// draw. Plain C++; the same seed and settings give the same results bit for
// bit on every run and with any compiler: the engine is xoshiro256**, and
// every transform is our own.
#pragma once

#include "analysis.h"
#include "correlation.h"
#include "protection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace herdcalc {

// Logarithm and exponential from additions, multiplications and divisions
// only (each rounded by IEEE rules on every machine), so that a draw never
// depends on which of the C library's variants a processor gets. Within
// three units in the last place (the logarithm's worst found: 2.9).
double portableLog(double x); // x > 0
double portableExp(double x);

// xoshiro256** of Blackman and Vigna (https://prng.di.unimi.it/), its state
// filled from the seed by splitmix64 as they advise: fast, and its output
// fixed by its definition. Streams of one seed start from other states.
class Xoshiro256 {
public:
    explicit Xoshiro256(uint64_t seed, uint64_t stream = 0);
    uint64_t operator()() {
        const uint64_t result = rotate(m_state[1] * 5, 7) * 9;
        const uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotate(m_state[3], 45);
        return result;
    }

private:
    static uint64_t rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<uint64_t, 4> m_state;
};

// Uniform, normal, gamma and beta draws from one engine.
class RiskRandom {
public:
    explicit RiskRandom(uint64_t seed, uint64_t stream = 0);
    // [0, 1) from the top 53 bits of one draw.
    double uniform() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }
    // Standard normal, by the ziggurat method (Marsaglia and Tsang, 128
    // layers): one draw gives the layer (low 7 bits) and the point (top 53).
    double normal() {
        const uint64_t bits = m_engine();
        const auto layer = static_cast<int>(bits & 127);
        const double u = 2.0 * (static_cast<double>(bits >> 11) * 0x1.0p-53) - 1.0;
        if ((u < 0 ? -u : u) < m_ratio[layer]) return u * m_width[layer]; // inside the box
        return normalOutsideTheBox(layer, u);
    }
    // Gamma with scale 1, by Marsaglia and Tsang; shape > 0.
    double gamma(double shape);
    // Beta(a, b) as X / (X + Y) of two gammas.
    double beta(double a, double b);

private:
    double normalOutsideTheBox(int layer, double u);

    Xoshiro256 m_engine;
    const double* m_width; // the ziggurat's layers, shared by every engine
    const double* m_ratio;
};

// Each uncertain input is drawn from PERT over [low, high] with that mode:
// low + (high - low) x Beta(a, b), a = 1 + 4 (mode - low) / (high - low),
// b = 1 + 4 (high - mode) / (high - low); low = high gives low. Both shapes
// lie between 1 and 5 and add up to 6: where they are whole numbers the
// beta is the a-th smallest of five uniforms, else X / (X + Y) of two
// gammas.
class PertDistribution {
public:
    PertDistribution(double low, double mode, double high);
    double draw(RiskRandom& random) const;
    double alpha() const { return m_alpha; }
    double beta() const { return m_beta; }

    // The constants of Marsaglia and Tsang's gamma method for one shape (>= 1).
    struct GammaShape {
        explicit GammaShape(double shape);
        double d;
        double c;
    };

private:
    double m_low;
    double m_width;
    double m_alpha;
    double m_beta;
    GammaShape m_gammaAlpha;
    GammaShape m_gammaBeta;
    int m_orderStatistic = 0; // k for Beta(k, 6 - k), else 0
};
// Its mean:
double pertMean(double low, double mode, double high);

constexpr int64_t kFewestDraws = 1000;
constexpr int64_t kMostDraws = 1000000;
constexpr int kHistogramBins = 40;
constexpr std::array<double, 5> kRiskPercentiles = {5, 10, 50, 90, 95};

// One uncertain input, in the values its box shows (0.80 for $0.80/lb, 2.5
// for 2.5 %); low <= mostLikely <= high within the input's range.
struct UncertainInput {
    int inputKey = 0;
    double low = 0;
    double mostLikely = 0;
    double high = 0;
};

// The basis: the cash price less the futures price at the sale, $/cwt, a
// three-point guess like an input's. Each draw's futures price is 100 x the
// selling price's draw less the most likely basis, and its cash price the
// futures plus the basis's draw: a fixed basis (all three equal) leaves the
// cash price the selling price's draw exactly.
struct BasisGuess {
    double low = 0;
    double mostLikely = 0;
    double high = 0;
    bool fixed() const { return low == mostLikely && mostLikely == high; }
};
// The basis's key where an input's key names what is uncertain.
constexpr int kBasisKey = kInputCount;

// Two uncertain inputs (keys; kBasisKey for the basis) whose draws move
// together with this rank correlation, from -0.99 to 0.99.
struct RankCorrelation {
    int first = 0;
    int second = 0;
    double rank = 0;
};

// One way to protect the selling price, compared with the unprotected sale.
struct Protection {
    enum class Kind { Lrp, Put, Fence, Forward };
    Kind kind = Kind::Put;
    LrpPolicy lrp;
    PutOption put;         // for a put, and a fence's put
    double callStrike = 0; // a fence's sold call, $/cwt
    double callPremium = 0;
    ForwardContract forward;
};

struct RiskSettings {
    TInputSet base;
    Ranges ranges = Ranges::Designed; // in force: the base is brought into them
    std::vector<UncertainInput> inputs;
    PriceSlide slide;
    int64_t draws = 100000;
    uint64_t seed = 1;
    double target = 0; // net return per head
    BasisGuess basis;
    std::vector<RankCorrelation> correlations;
    std::vector<Protection> protections;
};

// Why the correlations cannot be drawn (they are not possible together: the
// table is not positive definite), or none.
std::optional<std::string> correlationProblem(const RiskSettings& settings);

struct RiskSummary {
    double lowest = 0;
    double highest = 0;
    double chanceOfLoss = 0;      // net return < 0
    double chanceBelowTarget = 0; // net return < target (per head)
    double mean = 0;
    double standardDeviation = 0;
    std::array<double, kRiskPercentiles.size()> percentiles{};
};

// What each input alone does: the net return per head with it at its low and
// at its high, every other uncertain input at its most likely.
struct RiskDriver {
    int inputKey = 0;
    double atLow = 0;
    double atHigh = 0;
    double swing() const { return atHigh > atLow ? atHigh - atLow : atLow - atHigh; }
};

// The net return per head of a protected sale, over the same draws.
struct ProtectionFigures {
    RiskSummary perHead;
    // At the worst price (selling price and basis at their lows), all else
    // at most likely.
    double floor = 0;
    // The mean net return per head unprotected less this one's.
    double expectedCost = 0;
    double histogramFrom = 0;
    double histogramWidth = 0;
    std::array<int64_t, kHistogramBins> histogram{};
    std::vector<double> cumulative;
};

struct RiskResult {
    int64_t draws = 0;
    double floor = 0; // unprotected, as a protection's
    RiskSummary perHead;
    RiskSummary herd;
    double caseNetReturn = 0;       // the case as on screen
    double mostLikelyNetReturn = 0; // every uncertain input at its most likely
    // Net return per head: kHistogramBins bins from histogramFrom, each
    // histogramWidth wide; 0 is an edge wherever the draws hold losses and
    // profits.
    double histogramFrom = 0;
    double histogramWidth = 0;
    std::array<int64_t, kHistogramBins> histogram{};
    // The cumulative curve: net return per head at 0, 0.5, ..., 100 % of the draws.
    std::vector<double> cumulative;
    std::vector<RiskDriver> drivers;            // largest swing first
    std::vector<ProtectionFigures> protections; // as in the settings
};

// The calculation value the budget takes for a value as an input's box
// shows it: a position's own shown value gives that position's value bit for
// bit, any other value its scaled quotient.
double calculationOfShown(const InputSpec& input, double shown);

// The budget of one set of shown values of the uncertain inputs (the others
// as in the base), under the slide.
class RiskBudget {
public:
    explicit RiskBudget(const RiskSettings& settings);
    // shown[i] is the shown value of settings.inputs[i]. The fast path of a
    // run: the net return per head alone, without copying the values.
    double netReturn(const double* shown);
    // The same in steps: the values set, a value changed, the net return
    // under the slide, or at a selling price per lb taken as it is.
    void set(const double* shown);
    double& value(InputKey key) { return m_values[static_cast<int>(key)]; }
    double netReturnOfSet() { return m_budget.netReturnOf(m_values); }
    double netReturnAtPrice(double pricePerLb);
    double salesWeight() const { return salesWeightOf(m_values); }
    double slidPrice() const { return m_budget.slidPrice(m_values, salesWeight()); }
    // Every result.
    TBudgetResults of(const std::vector<double>& shown) const;
    // An input's calculation value in the last set given to netReturn.
    double valueOf(InputKey key) const { return m_values[static_cast<int>(key)]; }
    const BudgetValues& values() const { return m_values; }

private:
    CaseBudget m_budget;
    BudgetValues m_values;
    std::vector<int> m_keys;
    std::vector<const InputSpec*> m_inputRows;
};

// The net return per head of every draw, in the order drawn: unprotected,
// and with each protection of the settings.
std::vector<double> riskDraws(const RiskSettings& settings);
std::vector<std::vector<double>> protectedRiskDraws(const RiskSettings& settings);

// Every draw's calculation values in the order drawn (the cash price split
// by the basis, before the slide), for a budget of another shape; visit
// returns false to stop, and then so does this.
bool visitDraws(const RiskSettings& settings,
                const std::function<bool(const BudgetValues&)>& visit);

// Draws the budget settings.draws times. keepGoing is asked every few
// thousand draws with the count done so far; false cancels the run, which
// then returns none.
std::optional<RiskResult> runRisk(const RiskSettings& settings,
                                  const std::function<bool(int64_t done)>& keepGoing = {});

} // namespace herdcalc
