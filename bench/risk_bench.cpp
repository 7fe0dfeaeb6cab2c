// A risk run on one core: the Default Screen with four uncertain inputs
// (selling price, daily gain, death loss, purchase price) and a price slide,
// 100,000 and 1,000,000 draws, sorting and summaries included.
#include "risk.h"

#include <benchmark/benchmark.h>

using namespace herdcalc;

static void RiskRun(benchmark::State& state) {
    RiskSettings settings;
    settings.base = defaultScreen();
    settings.inputs = {{static_cast<int>(InputKey::sellPrice), 0.68, 0.8, 0.92},
                       {static_cast<int>(InputKey::adg), 1.5, 2, 2.5},
                       {static_cast<int>(InputKey::deathLoss), 1, 2, 6},
                       {static_cast<int>(InputKey::purchPrice), 0.855, 0.9, 0.945}};
    settings.slide = {10};
    settings.draws = state.range(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(runRisk(settings));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RiskRun)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
