// A risk run on one core: the Default Screen with four uncertain inputs
// (selling price, daily gain, death loss, purchase price) and a price slide,
// 100,000 and 1,000,000 draws, summaries included; then the same with the
// basis uncertain and four protections compared (LRP, a put, a fence, a
// forward contract), without and with prices that move together.
#include "risk.h"

#include <benchmark/benchmark.h>

using namespace herdcalc;

namespace {

RiskSettings fourInputs(int64_t draws) {
    RiskSettings settings;
    settings.base = defaultScreen();
    settings.inputs = {{static_cast<int>(InputKey::sellPrice), 0.68, 0.8, 0.92},
                       {static_cast<int>(InputKey::adg), 1.5, 2, 2.5},
                       {static_cast<int>(InputKey::deathLoss), 1, 2, 6},
                       {static_cast<int>(InputKey::purchPrice), 0.855, 0.9, 0.945}};
    settings.slide = {10};
    settings.draws = draws;
    return settings;
}

RiskSettings protectedSale(int64_t draws, bool together) {
    RiskSettings settings = fourInputs(draws);
    settings.basis = {-5, 0, 5};
    Protection lrp;
    lrp.kind = Protection::Kind::Lrp;
    lrp.lrp = {CattleClass::Steers, LrpWeightClass::Under600, 80, 76, 1.2, false, false, 100, 576};
    Protection put;
    put.kind = Protection::Kind::Put;
    put.put = {78, 1.5, 30, 1};
    Protection fence = put;
    fence.kind = Protection::Kind::Fence;
    fence.callStrike = 86;
    fence.callPremium = 1.1;
    Protection forward;
    forward.kind = Protection::Kind::Forward;
    forward.forward = {80, 576, 8, 60};
    settings.protections = {lrp, put, fence, forward};
    if (together)
        settings.correlations = {
            {static_cast<int>(InputKey::purchPrice), static_cast<int>(InputKey::sellPrice), 0.94}};
    return settings;
}

} // namespace

static void RiskRun(benchmark::State& state) {
    const RiskSettings settings = fourInputs(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(runRisk(settings));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RiskRun)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// range(1): 1 with the purchase and selling prices moving together (0.94).
static void ProtectedRiskRun(benchmark::State& state) {
    const RiskSettings settings = protectedSale(state.range(0), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(runRisk(settings));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ProtectedRiskRun)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
