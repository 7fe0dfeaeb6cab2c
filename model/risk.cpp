#include "risk.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace herdcalc {

namespace {

// A draw is checked for cancelling this often.
constexpr int64_t kDrawsBetweenChecks = 4096;

// The buffers of a run, kept by each thread that runs one: a new run of
// the same size touches no fresh memory.
struct RunBuffers {
    std::vector<double> perHead;
    std::vector<double> herd;
    std::vector<std::vector<double>> protectedPerHead;
};

RunBuffers& runBuffers() {
    thread_local RunBuffers buffers;
    return buffers;
}

} // namespace

double calculationOfShown(const InputSpec& input, double shown) {
    // A value that is a position's shown value takes that position's
    // calculation value, exactly as the budget takes it.
    const double scaled = shown * input.editScale;
    // Rounded to the nearest whole number without a library call: adding
    // and taking away 1.5 x 2^52 leaves no fraction (|scaled| < 2^51).
    const double position = (scaled + 0x1.8p52) - 0x1.8p52;
    const bool onAPosition = std::fabs(scaled - position) <= 1e-12 * std::max(1.0, position);
    return (onAPosition ? position : scaled) / input.divisor;
}

RiskBudget::RiskBudget(const RiskSettings& settings)
    : m_budget(settings.base, settings.slide, settings.ranges), m_values(m_budget.values()) {
    for (const UncertainInput& input : settings.inputs) {
        m_keys.push_back(input.inputKey);
        m_inputRows.push_back(&inputSpec(input.inputKey));
    }
}

double RiskBudget::netReturn(const double* shown) {
    set(shown);
    return m_budget.netReturnOf(m_values);
}

void RiskBudget::set(const double* shown) {
    for (size_t i = 0; i < m_keys.size(); ++i)
        m_values[m_keys[i]] = calculationOfShown(*m_inputRows[i], shown[i]);
}

double RiskBudget::netReturnAtPrice(double pricePerLb) {
    double& price = value(InputKey::sellPrice);
    const double own = price;
    price = pricePerLb;
    const double netReturn = netReturnOfValues(m_values);
    price = own;
    return netReturn;
}

TBudgetResults RiskBudget::of(const std::vector<double>& shown) const {
    BudgetValues values = m_budget.values();
    for (size_t i = 0; i < m_keys.size(); ++i)
        values[m_keys[i]] = calculationOfShown(*m_inputRows[i], shown[i]);
    return m_budget.of(values);
}

namespace {

constexpr int kSellPrice = static_cast<int>(InputKey::sellPrice);

// The draws of one run: what is uncertain, drawn column by column (each
// from a stream of its own) when the columns are to be put in an order that
// moves them together, else draw by draw.
class Draws {
public:
    explicit Draws(const RiskSettings& settings) : m_draws(drawCount(settings)) {
        for (const UncertainInput& input : settings.inputs)
            add(input.inputKey, input.low, input.mostLikely, input.high, settings.seed);
        if (!settings.basis.fixed())
            add(kBasisKey, settings.basis.low, settings.basis.mostLikely, settings.basis.high,
                settings.seed);
        const SquareMatrix target = targetOf(settings);
        // Only the variables that move with another are drawn as columns
        // and put in order; the others are drawn as they are needed.
        std::vector<int> together;
        for (int a = 0; a < target.size; ++a)
            for (int b = 0; b < target.size; ++b)
                if (a != b && target.at(a, b) != 0) {
                    together.push_back(a);
                    break;
                }
        if (together.size() >= 2 && !correlationProblem(settings)) {
            SquareMatrix sub = SquareMatrix::identity(static_cast<int>(together.size()));
            m_column.assign(m_perts.size(), -1);
            for (size_t a = 0; a < together.size(); ++a) {
                m_column[static_cast<size_t>(together[a])] = static_cast<int>(a);
                for (size_t b = 0; b < together.size(); ++b)
                    sub.at(static_cast<int>(a), static_cast<int>(b)) =
                        target.at(together[a], together[b]);
            }
            m_columns.resize(together.size());
            for (size_t a = 0; a < together.size(); ++a) {
                const auto k = static_cast<size_t>(together[a]);
                m_columns[a].resize(m_draws);
                for (double& x : m_columns[a])
                    x = m_perts[k].draw(m_streams[k]);
            }
            imanConover(m_columns, sub, settings.seed);
        }
    }

    static size_t drawCount(const RiskSettings& settings) {
        return static_cast<size_t>(std::clamp(settings.draws, kFewestDraws, kMostDraws));
    }
    size_t count() const { return m_draws; }
    size_t variables() const { return m_perts.size(); }
    int keyOf(size_t k) const { return m_keys[k]; }
    // The k-th variable's i-th draw; draws are asked for in order.
    double at(size_t k, size_t i) {
        if (m_column.empty() || m_column[k] < 0) return m_perts[k].draw(m_streams[k]);
        return m_columns[static_cast<size_t>(m_column[k])][i];
    }

    // The rank correlations wanted among the variables, as a matrix.
    SquareMatrix targetOf(const RiskSettings& settings) const {
        SquareMatrix target = SquareMatrix::identity(static_cast<int>(m_keys.size()));
        for (const RankCorrelation& c : settings.correlations) {
            const auto first = std::find(m_keys.begin(), m_keys.end(), c.first);
            const auto second = std::find(m_keys.begin(), m_keys.end(), c.second);
            if (first == m_keys.end() || second == m_keys.end() || first == second) continue;
            const auto a = static_cast<int>(first - m_keys.begin());
            const auto b = static_cast<int>(second - m_keys.begin());
            target.at(a, b) = target.at(b, a) = c.rank;
        }
        return target;
    }

private:
    void add(int key, double low, double mostLikely, double high, uint64_t seed) {
        m_keys.push_back(key);
        m_perts.emplace_back(low, mostLikely, high);
        // Each draws from a stream of its own: its draws do not depend on
        // which others are uncertain, or in what order.
        m_streams.emplace_back(seed, static_cast<uint64_t>(key) + 1);
    }

    size_t m_draws;
    std::vector<int> m_keys;
    std::vector<PertDistribution> m_perts;
    std::vector<RiskRandom> m_streams;
    std::vector<std::vector<double>> m_columns; // of the variables that move together
    std::vector<int> m_column;                  // a variable's column, or -1
};

// The net return per head of a protected sale, the unprotected one given.
double protectedNetReturn(const Protection& protection, RiskBudget& budget, double unprotected,
                          double futures) {
    const double head = budget.value(InputKey::NoHead);
    double payoff = 0;
    switch (protection.kind) {
    case Protection::Kind::Lrp:
        payoff = lrpPayoff(protection.lrp, futures);
        break;
    case Protection::Kind::Put:
        payoff = putPayoff(protection.put, futures);
        break;
    case Protection::Kind::Fence:
        payoff =
            fencePayoff({protection.put, protection.callStrike, protection.callPremium}, futures);
        break;
    case Protection::Kind::Forward: {
        // The contracted head sold at the contract's price for the draw's
        // weight, the rest at the cash price with the slide.
        const ForwardContract& contract = protection.forward;
        const double contracted = std::clamp(contract.head, 0.0, head);
        if (contracted == 0) return unprotected;
        const double weight = budget.salesWeight();
        const double price = (contracted * (forwardPrice(contract, weight) / 100) +
                              (head - contracted) * budget.slidPrice()) /
                             head;
        return budget.netReturnAtPrice(price);
    }
    }
    return payoff == 0 ? unprotected : unprotected + payoff / head;
}

// Sets the draw's values in the budget, the cash price split from the
// futures by the basis; returns the futures price.
double setDraw(RiskBudget& budget, const double* values, double basisDraw,
               const BasisGuess& basis) {
    budget.set(values);
    double& price = budget.value(InputKey::sellPrice);
    const double futures = 100 * price - basis.mostLikely;
    if (basisDraw != basis.mostLikely) price = (futures + basisDraw) / 100;
    return futures;
}

} // namespace

std::optional<std::string> correlationProblem(const RiskSettings& settings) {
    for (const RankCorrelation& c : settings.correlations)
        if (!(std::fabs(c.rank) <= 0.99)) return "A rank correlation lies between -0.99 and 0.99.";
    // Every input named in a correlation counts, uncertain or not, so that
    // the table as typed is checked.
    SquareMatrix target = SquareMatrix::identity(kInputCount + 1);
    for (const RankCorrelation& c : settings.correlations)
        if (c.first != c.second && c.first >= 0 && c.first <= kBasisKey && c.second >= 0 &&
            c.second <= kBasisKey)
            target.at(c.first, c.second) = target.at(c.second, c.first) =
                normalCorrelationOfRank(c.rank);
    if (!choleskyFactor(target))
        return "These correlations are not possible together (the table is not positive "
               "definite): lower one of them.";
    return std::nullopt;
}

namespace {

// The one loop over the draws: each draw's values set in the budget (the
// cash price split by the basis), then visit(i, futures); false stops.
template <class Visit>
bool forEachDraw(const RiskSettings& settings, RiskBudget& budget, Draws& draws, Visit visit) {
    size_t basisColumn = draws.variables();
    for (size_t k = 0; k < draws.variables(); ++k)
        if (draws.keyOf(k) == kBasisKey) basisColumn = k;
    std::vector<double> values(draws.variables());
    for (size_t i = 0; i < draws.count(); ++i) {
        for (size_t k = 0; k < values.size(); ++k)
            values[k] = draws.at(k, i);
        const double basis =
            basisColumn < values.size() ? values[basisColumn] : settings.basis.mostLikely;
        const double futures = setDraw(budget, values.data(), basis, settings.basis);
        if (!visit(i, futures)) return false;
    }
    return true;
}

bool drawNetReturns(const RiskSettings& settings, const std::function<bool(int64_t)>& keepGoing,
                    std::vector<double>& perHead, std::vector<double>& herd,
                    std::vector<std::vector<double>>& protectedPerHead) {
    RiskBudget budget(settings);
    Draws draws(settings);
    const size_t n = draws.count();
    bool headIsUncertain = false;
    for (size_t k = 0; k < draws.variables(); ++k)
        headIsUncertain |= draws.keyOf(k) == static_cast<int>(InputKey::NoHead);
    perHead.resize(n);
    herd.resize(headIsUncertain ? n : 0);
    protectedPerHead.resize(settings.protections.size());
    for (std::vector<double>& column : protectedPerHead)
        column.resize(n);
    return forEachDraw(settings, budget, draws, [&](size_t i, double futures) {
        if (i % kDrawsBetweenChecks == 0 && keepGoing && !keepGoing(static_cast<int64_t>(i)))
            return false;
        const double unprotected = budget.netReturnOfSet();
        perHead[i] = unprotected;
        // The herd's figure as the budget makes it: per head times the head.
        if (headIsUncertain) herd[i] = unprotected * budget.value(InputKey::NoHead);
        for (size_t p = 0; p < settings.protections.size(); ++p)
            protectedPerHead[p][i] =
                protectedNetReturn(settings.protections[p], budget, unprotected, futures);
        return true;
    });
}

} // namespace

bool visitDraws(const RiskSettings& settings,
                const std::function<bool(const BudgetValues&)>& visit) {
    RiskBudget budget(settings);
    Draws draws(settings);
    return forEachDraw(settings, budget, draws,
                       [&](size_t, double) { return visit(budget.values()); });
}

bool visitBudgetDraws(const RiskSettings& settings, const std::function<bool(RiskBudget&)>& visit) {
    RiskBudget budget(settings);
    Draws draws(settings);
    return forEachDraw(settings, budget, draws, [&](size_t, double) { return visit(budget); });
}

std::vector<double> riskDraws(const RiskSettings& settings) {
    std::vector<double> perHead;
    std::vector<double> herd;
    std::vector<std::vector<double>> protectedPerHead;
    drawNetReturns(settings, {}, perHead, herd, protectedPerHead);
    return perHead;
}

std::vector<std::vector<double>> protectedRiskDraws(const RiskSettings& settings) {
    std::vector<double> perHead;
    std::vector<double> herd;
    std::vector<std::vector<double>> protectedPerHead;
    drawNetReturns(settings, {}, perHead, herd, protectedPerHead);
    return protectedPerHead;
}

std::optional<RiskResult> runRisk(const RiskSettings& settings,
                                  const std::function<bool(int64_t done)>& keepGoing) {
    RunBuffers& buffers = runBuffers();
    std::vector<double>& perHead = buffers.perHead;
    std::vector<double>& herd = buffers.herd;
    std::vector<std::vector<double>>& protectedPerHead = buffers.protectedPerHead;
    if (!drawNetReturns(settings, keepGoing, perHead, herd, protectedPerHead)) return std::nullopt;
    const size_t draws = perHead.size();
    const bool headIsUncertain = !herd.empty();
    RiskBudget budget(settings);
    // The uncertain inputs, and the basis after them where it is uncertain.
    std::vector<UncertainInput> uncertain = settings.inputs;
    if (!settings.basis.fixed())
        uncertain.push_back(
            {kBasisKey, settings.basis.low, settings.basis.mostLikely, settings.basis.high});
    // The net returns at one set of values: unprotected, then each protection's.
    const auto netReturnsAt = [&](const std::vector<double>& at) {
        const double basis = settings.basis.fixed() ? settings.basis.mostLikely : at.back();
        const double futures = setDraw(budget, at.data(), basis, settings.basis);
        std::vector<double> returns{budget.netReturnOfSet()};
        for (const Protection& protection : settings.protections)
            returns.push_back(protectedNetReturn(protection, budget, returns.front(), futures));
        return returns;
    };
    std::vector<double> mostLikely;
    for (const UncertainInput& input : uncertain)
        mostLikely.push_back(input.mostLikely);

    RiskResult result;
    result.draws = static_cast<int64_t>(draws);
    result.caseNetReturn = computeBudget(settings.base, settings.ranges).netRet;
    result.mostLikelyNetReturn = netReturnsAt(mostLikely).front();
    constexpr size_t kCurvePoints = 201; // every half per cent
    std::vector<size_t> curveRanks;
    for (size_t k = 0; k < kCurvePoints; ++k)
        curveRanks.push_back(rankOf(k, kCurvePoints - 1, draws));
    result.perHead = summaryOf(perHead, settings.target, curveRanks, &result.cumulative);
    if (headIsUncertain) {
        result.herd = summaryOf(herd, settings.target);
    } else {
        // Every draw's herd figure is its figure per head times the same
        // head count.
        const double head = budget.valueOf(InputKey::NoHead);
        herd.assign(perHead.begin(), perHead.end());
        for (double& x : herd)
            x *= head;
        result.herd = summaryOf(herd, settings.target * head);
    }
    result.herd.chanceBelowTarget = result.perHead.chanceBelowTarget;
    const Histogram histogram = histogramOf(perHead, result.perHead.lowest, result.perHead.highest);
    result.histogramFrom = histogram.from;
    result.histogramWidth = histogram.width;
    result.histogram = histogram.counts;

    // The worst price: the selling price and the basis at their lows.
    std::vector<double> worst = mostLikely;
    for (size_t k = 0; k < uncertain.size(); ++k)
        if (uncertain[k].inputKey == kSellPrice || uncertain[k].inputKey == kBasisKey)
            worst[k] = uncertain[k].low;
    const std::vector<double> floors = netReturnsAt(worst);
    result.floor = floors.front();
    for (size_t p = 0; p < settings.protections.size(); ++p) {
        ProtectionFigures figures;
        figures.perHead =
            summaryOf(protectedPerHead[p], settings.target, curveRanks, &figures.cumulative);
        figures.floor = floors[p + 1];
        figures.expectedCost = result.perHead.mean - figures.perHead.mean;
        const Histogram histogram =
            histogramOf(protectedPerHead[p], figures.perHead.lowest, figures.perHead.highest);
        figures.histogramFrom = histogram.from;
        figures.histogramWidth = histogram.width;
        figures.histogram = histogram.counts;
        result.protections.push_back(std::move(figures));
    }

    for (size_t k = 0; k < mostLikely.size(); ++k) {
        std::vector<double> at = mostLikely;
        RiskDriver driver{uncertain[k].inputKey, 0, 0};
        at[k] = uncertain[k].low;
        driver.atLow = netReturnsAt(at).front();
        at[k] = uncertain[k].high;
        driver.atHigh = netReturnsAt(at).front();
        result.drivers.push_back(driver);
    }
    std::stable_sort(
        result.drivers.begin(), result.drivers.end(),
        [](const RiskDriver& a, const RiskDriver& b) { return a.swing() > b.swing(); });
    return result;
}

} // namespace herdcalc
