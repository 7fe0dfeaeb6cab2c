/*
 * Turns an unsorted run of draws into its summary figures and a histogram. summaryOf passes over
 * the draws for the extremes, sum and loss counts and again for the spread, then asks drawsOfRanks
 * for the extra ranks and the percentiles together, so that both share one selection. histogramOf
 * stands apart and works from the low and high it is handed. summaryOf and rankOf need at least
 * one draw.
 */
#include "riskstatistics.h"

#include <algorithm>
#include <cmath>

namespace herdcalc {

// Rounds numerator x count / denominator up, holds it within 1 to count, and returns it counted
// from 0: 5 % of 1010 draws is 50.5, so the 51st, index 50.
size_t rankOf(uint64_t numerator, uint64_t denominator, size_t count) {
    const uint64_t rank = (numerator * count + denominator - 1) / denominator;
    return std::clamp<size_t>(static_cast<size_t>(rank), 1, count) - 1;
}

namespace {

// The draws of given ranks (0 for the lowest), without sorting them all:
// the draws are counted into buckets by value between the lowest and the
// highest (a bucket's draws all lie below the next bucket's), and only the
// draws of the buckets that hold a wanted rank are gathered and sorted.
std::vector<double> drawsOfRanks(const std::vector<double>& draws, double lowest, double highest,
                                 const std::vector<size_t>& ranks) {
    std::vector<double> found(ranks.size(), lowest);
    if (highest == lowest) return found;
    const size_t buckets = std::clamp<size_t>(draws.size() / 16, 1, 1 << 16);
    const double scale = static_cast<double>(buckets) / (highest - lowest);
    // The highest draw scales to the bucket count itself, one past the end, so it is put in the
    // last bucket.
    const auto bucketOf = [&](double x) {
        const double b = (x - lowest) * scale;
        return b >= static_cast<double>(buckets) ? buckets - 1 : static_cast<size_t>(b);
    };
    std::vector<uint32_t> before(buckets + 1, 0); // draws in the buckets below
    // Counted one place up, so that the running sum leaves in before[b] the draws below bucket b.
    for (double x : draws)
        ++before[bucketOf(x) + 1];
    for (size_t b = 1; b <= buckets; ++b)
        before[b] += before[b - 1];
    std::vector<uint32_t> gatheredBefore(buckets + 1, 0); // gathered draws below, for the wanted
    std::vector<size_t> bucketOfRank(ranks.size());
    for (size_t k = 0; k < ranks.size(); ++k) {
        // The last bucket with no more than this rank's draws below it, which steps over empty
        // ones: with before 0, 3, 3, 7, rank 3 lies in bucket 2, not in the empty bucket 1.
        const auto b = static_cast<size_t>(
            std::upper_bound(before.begin(), before.end(), ranks[k]) - before.begin() - 1);
        bucketOfRank[k] = b;
        // Set, not added to: two ranks may share a bucket, whose draws are gathered once.
        gatheredBefore[b + 1] = before[b + 1] - before[b]; // its size, for now
    }
    for (size_t b = 1; b <= buckets; ++b)
        gatheredBefore[b] += gatheredBefore[b - 1];
    std::vector<double> gathered;
    gathered.reserve(gatheredBefore[buckets]);
    for (double x : draws) {
        const size_t b = bucketOf(x);
        if (gatheredBefore[b + 1] != gatheredBefore[b]) gathered.push_back(x);
    }
    std::sort(gathered.begin(), gathered.end());
    for (size_t k = 0; k < ranks.size(); ++k) {
        const size_t b = bucketOfRank[k];
        // The rank's place within its bucket, counted from where that bucket begins among the
        // gathered draws.
        found[k] = gathered[gatheredBefore[b] + (ranks[k] - before[b])];
    }
    return found;
}

} // namespace

RiskSummary summaryOf(const std::vector<double>& draws, double target,
                      const std::vector<size_t>& extraRanks, std::vector<double>* extra) {
    RiskSummary summary;
    const auto n = static_cast<double>(draws.size());
    double lowest = draws.front();
    double highest = draws.front();
    double sum = 0;
    size_t losses = 0;
    size_t belowTarget = 0;
    for (double x : draws) {
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        sum += x;
        losses += x < 0;
        belowTarget += x < target;
    }
    summary.lowest = lowest;
    summary.highest = highest;
    summary.chanceOfLoss = static_cast<double>(losses) / n;
    summary.chanceBelowTarget = static_cast<double>(belowTarget) / n;
    // Extra ranks first, percentiles last: the two copies at the end rely on this order.
    std::vector<size_t> ranks = extraRanks;
    for (double percent : kRiskPercentiles)
        ranks.push_back(rankOf(static_cast<uint64_t>(percent), 100, draws.size()));
    if (lowest == highest) {
        // All alike: that value, spread 0 (a sum would round).
        summary.mean = lowest;
        summary.percentiles.fill(lowest);
        if (extra) extra->assign(extraRanks.size(), lowest);
        return summary;
    }
    summary.mean = sum / n;
    double squares = 0;
    for (double x : draws)
        squares += (x - summary.mean) * (x - summary.mean);
    summary.standardDeviation = draws.size() > 1 ? std::sqrt(squares / (n - 1)) : 0;
    const std::vector<double> ofRanks = drawsOfRanks(draws, lowest, highest, ranks);
    if (extra) extra->assign(ofRanks.begin(), ofRanks.begin() + extraRanks.size());
    std::copy(ofRanks.end() - kRiskPercentiles.size(), ofRanks.end(), summary.percentiles.begin());
    return summary;
}

Histogram histogramOf(const std::vector<double>& draws, double low, double high) {
    Histogram histogram;
    // Draws all alike have no range to divide, so bins of width 1 put them in the middle one.
    if (high == low) {
        histogram.width = 1;
        histogram.from = low - kHistogramBins / 2;
    } else if (low < 0 && high > 0) {
        // At least one bin on each side of 0: from -1 to 100 the share rounds to 0 bins, so 1 is
        // kept, and the width is the larger of 1/1 and 100/39, about 2.56, so that both ends fit.
        const int losing =
            std::clamp(static_cast<int>(std::lround(kHistogramBins * -low / (high - low))), 1,
                       kHistogramBins - 1);
        histogram.width = std::max(-low / losing, high / (kHistogramBins - losing));
        histogram.from = -losing * histogram.width;
    } else {
        histogram.width = (high - low) / kHistogramBins;
        histogram.from = low;
    }
    for (double x : draws) {
        // The highest draw can land on the end of the last bin, and is clamped back into it.
        const auto bin = static_cast<int>((x - histogram.from) / histogram.width);
        ++histogram.counts[std::clamp(bin, 0, kHistogramBins - 1)];
    }
    return histogram;
}

} // namespace herdcalc
