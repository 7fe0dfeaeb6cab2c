// One full recalculation as the window does it: the budget, the ten result
// texts and the date text.
#include "budget.h"
#include "resulttext.h"

#include <benchmark/benchmark.h>

using namespace herdcalc;

static void BM_FullRecalculation(benchmark::State& state) {
    const TRegionalSettings rs = TRegionalSettings::usEnglish();
    TInputSet inputs = defaultScreen();
    int step = 0;
    for (auto _ : state) {
        inputs.NoHead = 100 + (step++ & 63); // defeat any caching of the same input
        const TBudgetResults r = computeBudget(inputs);
        for (int i = 0; i < kResultCount; ++i) {
            std::string text = resultText(r, i, rs);
            benchmark::DoNotOptimize(text);
        }
        std::string date = dateText({2026, 12, 17}, rs);
        benchmark::DoNotOptimize(date);
    }
}
BENCHMARK(BM_FullRecalculation);

static void BM_ComputeBudget(benchmark::State& state) {
    TInputSet inputs = defaultScreen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(computeBudget(inputs));
    }
}
BENCHMARK(BM_ComputeBudget);
