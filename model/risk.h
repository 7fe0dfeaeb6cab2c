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
#include "randomdraws.h"
#include "riskstatistics.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace herdcalc {

constexpr int64_t kFewestDraws = 1000;
constexpr int64_t kMostDraws = 1000000;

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

// The same with the budget of each draw as it stands (its net return under
// the slide is the run's unprotected figure, bit for bit), for a figure
// that builds on the season's.
bool visitBudgetDraws(const RiskSettings& settings, const std::function<bool(RiskBudget&)>& visit);

// Draws the budget settings.draws times. keepGoing is asked every few
// thousand draws with the count done so far; false cancels the run, which
// then returns none.
std::optional<RiskResult> runRisk(const RiskSettings& settings,
                                  const std::function<bool(int64_t done)>& keepGoing = {});

} // namespace herdcalc
