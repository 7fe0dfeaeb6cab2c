// The arithmetic of one refresh of the analysis: the 9 x 9 what-if grid,
// the interval of every input in the targets table (a scan of each range),
// the best day to sell and the chart's breakevens.
#include "analysis.h"

#include <benchmark/benchmark.h>

using namespace herdcalc;

static void WhatIfGrid81(benchmark::State& state) {
    const TInputSet base = defaultScreen();
    for (auto _ : state)
        benchmark::DoNotOptimize(whatIfGrid(base, static_cast<int>(InputKey::sellPrice), 5,
                                            static_cast<int>(InputKey::adg), 1, 8));
}
BENCHMARK(WhatIfGrid81);

// The targets table of a loss, with a price slide: eight ranges scanned
// whole, and the best day to sell.
static void TargetsOfALoss(benchmark::State& state) {
    TInputSet base = defaultScreen();
    base.sellPrice = 60;
    for (auto _ : state) {
        for (int key : targetInputs())
            benchmark::DoNotOptimize(targetRange(base, key, 0, {10}));
        benchmark::DoNotOptimize(bestDayToSell(base, {10}));
    }
}
BENCHMARK(TargetsOfALoss)->Unit(benchmark::kMicrosecond);

// The chart's crossings over the whole range of days on pasture.
static void BreakevensOfDays(benchmark::State& state) {
    const TInputSet base = defaultScreen();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            breakevenCrossings(base, static_cast<int>(InputKey::NoDays), 1, 300));
}
BENCHMARK(BreakevensOfDays)->Unit(benchmark::kMicrosecond);
