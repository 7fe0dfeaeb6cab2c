// The chance that finishing pays better than selling off grass: the Risk
// tab's draws of the grazing season, each carried into the yard with the
// yard's own uncertain inputs (the fed price, the yard's ADG and the feed
// cost of gain) drawn beside them. The fed price moves with the draw's
// selling price by a rank correlation; the season's draws are not
// reordered, so the sell path is the Risk tab's unprotected run bit for bit.
#pragma once

#include "feedyard.h"
#include "risk.h"

namespace herdcalc {

// Low, most likely and high, in the values the boxes show.
struct ThreePoint {
    double low = 0;
    double mostLikely = 0;
    double high = 0;
    bool fixed() const { return low == mostLikely && mostLikely == high; }
};

struct FeedyardRiskSettings {
    FeedyardSettings yard;
    ThreePoint fedPrice;   // $/cwt, in the yard's price form
    ThreePoint adg;        // lb/day
    ThreePoint costOfGain; // the feed's cost per lb of gain, $/lb
    // The rank correlation of the selling price off grass and the fed
    // price, from -1 to 1 (1: they rise and fall in step).
    double priceCorrelation = 0.6;
};

struct FeedyardRiskResult {
    int64_t draws = 0;
    RiskSummary sell;
    RiskSummary finish;
    double chanceFinishingPaysMore = 0; // finish > sell on the same draw
};

// What is wrong with the settings, or none.
std::optional<std::string> feedyardRiskProblem(const FeedyardRiskSettings& settings);

// Runs the season's draws and the yard's; keepGoing as for runRisk.
std::optional<FeedyardRiskResult>
runFeedyardRisk(const RiskSettings& season, const FeedyardRiskSettings& settings,
                const std::function<bool(int64_t done)>& keepGoing = {});

} // namespace herdcalc
