#include "feedyardrisk.h"

#include "correlation.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <utility>

namespace herdcalc {

namespace {

// The streams of the yard's draws, apart from every input's and the basis's.
constexpr uint64_t kFedPriceStream = 101;
constexpr uint64_t kAdgStream = 102;
constexpr uint64_t kCostOfGainStream = 103;
constexpr uint64_t kOrderStream = 104;
constexpr int64_t kDrawsBetweenChecks = 4096;

std::vector<double> drawsOf(const ThreePoint& guess, size_t count, uint64_t seed, uint64_t stream) {
    std::vector<double> draws(count, guess.mostLikely);
    if (guess.fixed()) return draws;
    RiskRandom random(seed, stream);
    const PertDistribution pert(guess.low, guess.mostLikely, guess.high);
    for (double& x : draws)
        x = pert.draw(random);
    return draws;
}

// The yard's own draws, none of which depends on the season's: made while
// the season's draws run. The fed prices are kept sorted, and each rank of
// the selling price gets its normal-copula score ready: r z + sqrt(1 - r^2) e,
// z the normal quantile of the rank and e the rank's own noise.
struct YardDraws {
    std::vector<double> sortedFed;
    std::vector<double> scoreOfRank; // empty: the fed prices keep their draws' order
    std::vector<double> adg;
    std::vector<double> costOfGain;
};

YardDraws yardDraws(const FeedyardRiskSettings& settings, size_t n, uint64_t seed) {
    YardDraws draws;
    draws.sortedFed = drawsOf(settings.fedPrice, n, seed, kFedPriceStream);
    const double rank = settings.priceCorrelation;
    if (!settings.fedPrice.fixed() && n >= 2 && rank != 0) {
        std::sort(draws.sortedFed.begin(), draws.sortedFed.end());
        const bool inStep = std::fabs(rank) >= 1;
        const double r = inStep ? (rank > 0 ? 1.0 : -1.0) : normalCorrelationOfRank(rank);
        const double apart = std::sqrt(std::max(0.0, 1 - r * r));
        RiskRandom random(seed, kOrderStream);
        draws.scoreOfRank.resize(n);
        for (size_t k = 0; k < n; ++k) {
            // In step, the rank itself: the fed price takes the selling price's rank exactly.
            const double z =
                inStep ? static_cast<double>(k)
                       : normalQuantile((static_cast<double>(k) + 0.5) / static_cast<double>(n));
            draws.scoreOfRank[k] = r * z + (apart > 0 ? apart * random.normal() : 0.0);
        }
    }
    draws.adg = drawsOf(settings.adg, n, seed, kAdgStream);
    draws.costOfGain = drawsOf(settings.costOfGain, n, seed, kCostOfGainStream);
    return draws;
}

// The fed prices in the order that gives them the rank correlation with the
// selling prices (a normal copula on the selling prices' ranks); the
// selling prices keep their order.
std::vector<double> fedInOrder(const YardDraws& draws, const std::vector<double>& selling) {
    if (draws.scoreOfRank.empty()) return draws.sortedFed;
    const size_t n = selling.size();
    const std::vector<uint32_t> bySelling = ascendingOrder(selling);
    std::vector<double> score(n);
    for (size_t k = 0; k < n; ++k)
        score[bySelling[k]] = draws.scoreOfRank[k];
    const std::vector<uint32_t> byScore = ascendingOrder(score);
    std::vector<double> fed(n);
    for (size_t k = 0; k < n; ++k)
        fed[byScore[k]] = draws.sortedFed[k];
    return fed;
}

} // namespace

std::optional<std::string> feedyardRiskProblem(const FeedyardRiskSettings& settings) {
    const std::pair<const char*, const ThreePoint*> guesses[] = {
        {"fed price", &settings.fedPrice},
        {"yard's ADG", &settings.adg},
        {"feed cost of gain", &settings.costOfGain}};
    for (const auto& [name, guess] : guesses)
        if (!(guess->low <= guess->mostLikely && guess->mostLikely <= guess->high))
            return std::string("The ") + name +
                   "'s low, most likely and high must rise in that order.";
    if (!(settings.adg.low > 0)) return "The yard's ADG must stay above 0 lb/day.";
    if (!(std::fabs(settings.priceCorrelation) <= 1))
        return "The correlation of the prices lies between -1 and 1.";
    return std::nullopt;
}

std::optional<FeedyardRiskResult> runFeedyardRisk(const RiskSettings& season,
                                                  const FeedyardRiskSettings& settings,
                                                  const std::function<bool(int64_t)>& keepGoing) {
    // The season's draws first: each one's net return and what it brings to the yard.
    std::vector<double> sell;
    std::vector<FeedyardCase> grazed;
    std::vector<double> selling;
    const auto expected = static_cast<size_t>(std::max<int64_t>(season.draws, 0));
    // The yard's draws on a thread of their own while the season's run here.
    std::future<YardDraws> yardWork =
        std::async(std::launch::async, yardDraws, std::cref(settings), expected, season.seed);
    sell.reserve(expected);
    grazed.reserve(expected);
    selling.reserve(expected);
    const bool finished = visitBudgetDraws(season, [&](RiskBudget& budget) {
        const auto i = static_cast<int64_t>(sell.size());
        if (i % kDrawsBetweenChecks == 0 && keepGoing && !keepGoing(i / 2)) return false;
        FeedyardCase draw;
        draw.sellNetReturn = budget.netReturnOfSet();
        draw.payWeight = budget.salesWeight();
        draw.sellPrice = budget.slidPrice();
        draw.commission = budget.valueOf(InputKey::saleComm);
        draw.transToSell = budget.valueOf(InputKey::transToSell);
        draw.interestRate = budget.valueOf(InputKey::intRate);
        draw.head = budget.valueOf(InputKey::NoHead);
        sell.push_back(draw.sellNetReturn);
        selling.push_back(budget.valueOf(InputKey::sellPrice));
        grazed.push_back(draw);
        return true;
    });
    if (!finished) return std::nullopt;
    const size_t n = sell.size();
    YardDraws drawn = yardWork.get();
    if (drawn.adg.size() != n) drawn = yardDraws(settings, n, season.seed);
    const std::vector<double> fed = fedInOrder(drawn, selling);
    const std::vector<double>& adg = drawn.adg;
    const std::vector<double>& costOfGain = drawn.costOfGain;

    std::vector<double> finish(n);
    size_t finishingPaysMore = 0;
    FeedyardSettings yard = settings.yard;
    const bool costOfGainDrawn =
        !settings.costOfGain.fixed() || yard.feedBy == FeedyardSettings::FeedBy::CostOfGain;
    if (costOfGainDrawn) yard.feedBy = FeedyardSettings::FeedBy::CostOfGain;
    double& price =
        yard.priceBy == FeedyardSettings::PriceBy::Live ? yard.livePrice : yard.dressedPrice;
    for (size_t i = 0; i < n; ++i) {
        if (i % kDrawsBetweenChecks == 0 && keepGoing &&
            !keepGoing(static_cast<int64_t>((n + i) / 2)))
            return std::nullopt;
        price = fed[i];
        yard.adg = adg[i];
        if (costOfGainDrawn) yard.feedCostOfGain = costOfGain[i];
        finish[i] = grazed[i].sellNetReturn + advantageOf(yard, grazed[i]);
        finishingPaysMore += finish[i] > sell[i];
    }
    FeedyardRiskResult result;
    result.draws = static_cast<int64_t>(n);
    result.sell = summaryOf(sell, season.target);
    result.finish = summaryOf(finish, season.target);
    result.chanceFinishingPaysMore =
        static_cast<double>(finishingPaysMore) / static_cast<double>(n);
    return result;
}

} // namespace herdcalc
