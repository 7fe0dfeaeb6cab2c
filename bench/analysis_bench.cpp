// The arithmetic of one refresh of the analysis: the 9 x 9 what-if grid,
// the interval of every input in the targets table (a scan of each range),
// the season's best day to sell and the chart's breakevens; the Season tab's
// whole table of 365 days.
#include "analysis.h"
#include "feedyard.h"
#include "feedyardrisk.h"
#include "marketreport.h"
#include "operation.h"
#include "season.h"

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
        benchmark::DoNotOptimize(seasonOf(SeasonSettings{}, base, {10}, Ranges::Designed));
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

// The Season tab's figures of a whole year: 365 days in three periods with a
// falling index, every week's row, the best and marginal days, the breakevens.
static void SeasonOfAYear(benchmark::State& state) {
    SeasonSettings settings;
    settings.start = {2026, 4, 1};
    settings.periodsFrom = PeriodsFrom::Own;
    settings.own[0] = {120, 2.3, 0};
    settings.own[1] = {120, 1.5, 0.2};
    settings.own[2] = {125, 0.6, 1.2};
    settings.index = {1.02, 1.03, 1.04, 1.04, 1.03, 1.02, 1.01, 1.00, 0.96, 0.925, 0.94, 0.98};
    const TInputSet base = defaultScreen();
    for (auto _ : state)
        benchmark::DoNotOptimize(seasonOf(settings, base, {10}, Ranges::Designed));
}
BENCHMARK(SeasonOfAYear)->Unit(benchmark::kMicrosecond);

// A market report of 5,000 rows, as a table and as narrative lines, read
// and fitted (the Market tab's work on a paste).
static void MarketReportOf5000Rows(benchmark::State& state) {
    const bool table = state.range(0) == 1;
    std::string text = "Big Auction, 9/26/2021\nFeeder Steers Medium and Large 1\n";
    if (table) text += "Head   Wt Range   Avg Wt    Price Range     Avg Price\n";
    for (int k = 0; k < 5000; ++k) {
        const int low = 300 + (k * 7) % 600;
        const double price = 200 - low * 0.07;
        const std::string p = std::to_string(static_cast<int>(price)) + ".25";
        if (table)
            text += std::to_string(5 + k % 40) + "  " + std::to_string(low) + "-" +
                    std::to_string(low + 20) + "  " + std::to_string(low + 10) + "  " + p + "-" +
                    p + "  " + p + "\n";
        else
            text += "Feeder steers: Medium and large frame 1, " + std::to_string(5 + k % 40) +
                    " head, " + std::to_string(low) + " to " + std::to_string(low + 20) +
                    " lbs., " + p + " (" + p + ")\n";
    }
    for (auto _ : state) {
        const MarketReport report = readMarketReport(text);
        const std::vector<bool> chosen = defaultChoice(report);
        std::vector<MarketRow> rows;
        for (size_t k = 0; k < report.rows.size(); ++k)
            if (chosen[k]) rows.push_back(report.rows[k]);
        benchmark::DoNotOptimize(fitMarket(rows));
    }
}
BENCHMARK(MarketReportOf5000Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The operation's cash flow of 50 lots started a week apart over a year,
// every cost on its timing, recomputed after a change.
static void OperationOf50Lots(benchmark::State& state) {
    Operation operation;
    for (int i = 0; i < 50; ++i)
        operation.lots.push_back({"Lot", defaultScreen(), Ranges::Designed,
                                  addDays(CalendarDate{2026, 1, 5}, 7 * i), true});
    operation.line = {0, 1e7, 0.09, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(operationFigures(operation));
}
BENCHMARK(OperationOf50Lots)->Unit(benchmark::kMicrosecond);

// The Feedyard tab's figures after a key: the case into the yard and both paths.
static void FeedyardTabFigures(benchmark::State& state) {
    const FeedyardSettings yard;
    for (auto _ : state) {
        const FeedyardCase grazed = feedyardCaseOf(defaultScreen(), Ranges::Designed);
        benchmark::DoNotOptimize(feedyardFigures(yard, grazed));
    }
}
BENCHMARK(FeedyardTabFigures)->Unit(benchmark::kMicrosecond);

// 100,000 draws: the sell path alone (the Risk tab's run) against both
// paths, each with the spreads a user finds first: the Risk tab's four
// uncertain inputs of the Default Screen and the Feedyard panel's three.
static void FeedyardRiskBothPaths(benchmark::State& state) {
    RiskSettings season;
    season.base = defaultScreen();
    const auto spread = [&](InputKey key, double low, double high) {
        const double value = budgetValues(season.base)[static_cast<size_t>(key)];
        return UncertainInput{static_cast<int>(key), value * low, value, value * high};
    };
    season.inputs = {spread(InputKey::sellPrice, 0.85, 1.15), spread(InputKey::adg, 0.75, 1.25),
                     spread(InputKey::deathLoss, 0.5, 3), spread(InputKey::purchPrice, 0.95, 1.05)};
    season.draws = 100000;
    FeedyardRiskSettings yard;
    yard.fedPrice = {yard.yard.livePrice * 0.85, yard.yard.livePrice, yard.yard.livePrice * 1.15};
    yard.adg = {yard.yard.adg * 0.9, yard.yard.adg, yard.yard.adg * 1.1};
    yard.costOfGain = {yard.yard.feedCostOfGain * 0.9, yard.yard.feedCostOfGain,
                       yard.yard.feedCostOfGain * 1.15};
    for (auto _ : state) {
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(runRisk(season));
        else
            benchmark::DoNotOptimize(runFeedyardRisk(season, yard));
    }
}
BENCHMARK(FeedyardRiskBothPaths)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
