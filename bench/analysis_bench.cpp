// The arithmetic of one refresh of the analysis: the 9 x 9 what-if grid and
// the needed position of every input in the targets table.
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

// A loss, so that every input has to search for the breakeven.
static void TargetsOfALoss(benchmark::State& state) {
    TInputSet base = defaultScreen();
    base.sellPrice = 60;
    for (auto _ : state)
        for (int key : targetInputs())
            benchmark::DoNotOptimize(neededPosition(base, key, 0));
}
BENCHMARK(TargetsOfALoss);

// A target no position reaches: every range scanned whole.
static void TargetsUnreachable(benchmark::State& state) {
    const TInputSet base = defaultScreen();
    for (auto _ : state)
        for (int key : targetInputs())
            benchmark::DoNotOptimize(neededPosition(base, key, 1e6));
}
BENCHMARK(TargetsUnreachable);
