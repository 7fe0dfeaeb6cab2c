// What the draws of a run say: mean, spread, chances, percentiles and the
// curve's ranks, without sorting every draw; and the histogram.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace herdcalc {

constexpr int kHistogramBins = 40;
constexpr std::array<double, 5> kRiskPercentiles = {5, 10, 50, 90, 95};

struct RiskSummary {
    double lowest = 0;
    double highest = 0;
    double chanceOfLoss = 0;      // net return < 0
    double chanceBelowTarget = 0; // net return < target (per head)
    double mean = 0;
    double standardDeviation = 0;
    std::array<double, kRiskPercentiles.size()> percentiles{};
};

// Nearest rank, in integers: the smallest draw with at least
// numerator / denominator of the draws at or below it.
size_t rankOf(uint64_t numerator, uint64_t denominator, size_t count);

// Mean, spread, chances and percentiles of draws in any order, and the
// draws of extra ranks (the cumulative curve's).
RiskSummary summaryOf(const std::vector<double>& draws, double target,
                      const std::vector<size_t>& extraRanks = {},
                      std::vector<double>* extra = nullptr);

// kHistogramBins bins from `from`, each `width` wide.
struct Histogram {
    double from = 0;
    double width = 0;
    std::array<int64_t, kHistogramBins> counts{};
};
// Bins from the lowest to the highest draw; where there are losses and
// profits 0 is the edge between two bins, so that a bin is one or the other.
Histogram histogramOf(const std::vector<double>& draws, double low, double high);

} // namespace herdcalc
