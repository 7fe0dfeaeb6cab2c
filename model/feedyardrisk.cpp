#include "feedyardrisk.h"

#include "correlation.h"

#include <algorithm>
#include <cmath>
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

// Puts the fed prices in the order that gives them the rank correlation
// with the selling prices (a normal copula on the selling prices' ranks);
// the selling prices keep their order, and a correlation of 1 gives the
// fed price the selling price's rank exactly.
void orderWith(std::vector<double>& fed, const std::vector<double>& selling, double rank,
               uint64_t seed) {
    const size_t n = fed.size();
    if (n < 2 || rank == 0) return;
    // Sorted as (value, draw) pairs: ties keep the draws' order, and the
    // pairs sort in place faster than an index sorted through the values.
    std::vector<std::pair<double, uint32_t>> bySelling(n);
    for (size_t i = 0; i < n; ++i)
        bySelling[i] = {selling[i], static_cast<uint32_t>(i)};
    std::sort(bySelling.begin(), bySelling.end());
    const double r = std::fabs(rank) >= 1 ? (rank > 0 ? 1.0 : -1.0) : normalCorrelationOfRank(rank);
    const double apart = std::sqrt(std::max(0.0, 1 - r * r));
    RiskRandom random(seed, kOrderStream);
    std::vector<std::pair<double, uint32_t>> byScore(n);
    for (size_t k = 0; k < n; ++k) {
        const double z = normalQuantile((static_cast<double>(k) + 0.5) / static_cast<double>(n));
        const uint32_t draw = bySelling[k].second;
        byScore[draw] = {r * z + (apart > 0 ? apart * random.normal() : 0.0), draw};
    }
    std::sort(byScore.begin(), byScore.end());
    std::vector<double> sorted = fed;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < n; ++k)
        fed[byScore[k].second] = sorted[k];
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
    std::vector<double> fed = drawsOf(settings.fedPrice, n, season.seed, kFedPriceStream);
    if (!settings.fedPrice.fixed()) orderWith(fed, selling, settings.priceCorrelation, season.seed);
    const std::vector<double> adg = drawsOf(settings.adg, n, season.seed, kAdgStream);
    const std::vector<double> costOfGain =
        drawsOf(settings.costOfGain, n, season.seed, kCostOfGainStream);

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
