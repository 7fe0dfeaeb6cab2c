// The lot book at the size of a long-kept operation: 1,000 lots and
// 100,000 events. What the Lots window waits for when it opens (the book
// opened and read, the track record computed), an event saved with its
// commit synced to the disk, and one lot's closeout against its plan.
#include "closeout.h"
#include "lotbook.h"
#include "trackrecord.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace herdcalc;

namespace {

constexpr int kLots = 1000;
constexpr int kEventsPerLot = 100;
const TRegionalSettings kUs = TRegionalSettings::usEnglish();

LotEvent event(EventKind kind, CalendarDate date) {
    LotEvent e;
    e.kind = kind;
    e.date = date;
    e.note = "bench";
    return e;
}

// A season of one lot: bought, 95 bills, two deaths, a weigh-up, sold.
std::vector<LotEvent> seasonOf(int year, int n) {
    std::vector<LotEvent> events;
    LotEvent buy = event(EventKind::Purchase, {year, 4, 1});
    buy.head = 100 + n % 50;
    buy.weight = 45000 + (n % 7) * 1000;
    buy.price = 25000;
    buy.shrink = 200;
    events.push_back(buy);
    for (int i = 0; i < kEventsPerLot - 5; ++i) {
        LotEvent cost = event(EventKind::Cost, {year, 4 + i % 4, 1 + i % 28});
        cost.category = static_cast<CostCategory>(i % (kCostCategories - 2));
        cost.cost = 10000 + i * 37;
        events.push_back(cost);
    }
    events.push_back([&] {
        LotEvent d = event(EventKind::Death, {year, 5, 20});
        d.head = 1 + n % 3;
        return d;
    }());
    events.push_back([&] {
        LotEvent d = event(EventKind::Death, {year, 6, 3});
        d.head = 1;
        return d;
    }());
    LotEvent weigh = event(EventKind::WeighUp, {year, 7, 1});
    weigh.head = 10;
    weigh.weight = 65000;
    events.push_back(weigh);
    LotEvent sale = event(EventKind::SaleDraft, {year, 8, 29});
    sale.head = buy.head - events[events.size() - 3].head - 1;
    sale.weight = 76500 - (n % 11) * 500;
    sale.price = 23000 + (n % 13) * 100;
    sale.commissionRate = 200;
    sale.freight = 100000;
    events.push_back(sale);
    return events;
}

// The book, made once per run in a folder of its own on the disk.
const std::string& bookPath() {
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / "herdcalc-lotbook-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "herdcalc-lots.db").string();
        auto book = LotBook::open(file, kUs);
        if (!book) std::abort();
        for (int n = 0; n < kLots; ++n) {
            Lot lot;
            lot.name = "Lot " + std::to_string(n);
            lot.cattleClass = static_cast<CattleClass>(n % kCattleClasses);
            lot.source = static_cast<CattleSource>(n % kCattleSources);
            lot.pasture = "pasture " + std::to_string(n % 12);
            lot.start = {2000 + n % 27, 4, 1};
            lot.plan = {"Plan", defaultScreen(), Ranges::Today};
            lot.closed = n % 10 != 0;
            std::vector<LotEvent> events = seasonOf(lot.start.year, n);
            if (!lot.closed) events.pop_back();
            if (!(*book)->addLotWithEvents(lot, events)) std::abort();
        }
        return file;
    }();
    return path;
}

// What the Lots window does when it opens: the book opened, every lot and
// event read in one transaction, the track record of every closed lot.
void BM_OpenBookAndTrackRecord(benchmark::State& state) {
    const std::string& path = bookPath();
    for (auto _ : state) {
        auto book = LotBook::open(path, kUs);
        auto contents = (*book)->contents();
        TrackRecord record = trackRecordOf(contents->lots, contents->events, {});
        benchmark::DoNotOptimize(record);
    }
    state.counters["events"] = kLots * kEventsPerLot;
}
BENCHMARK(BM_OpenBookAndTrackRecord)->Unit(benchmark::kMillisecond);

// The read alone and the arithmetic alone.
void BM_ReadBook(benchmark::State& state) {
    auto book = LotBook::open(bookPath(), kUs);
    for (auto _ : state)
        benchmark::DoNotOptimize((*book)->contents());
}
BENCHMARK(BM_ReadBook)->Unit(benchmark::kMillisecond);

void BM_TrackRecordOnly(benchmark::State& state) {
    auto book = LotBook::open(bookPath(), kUs);
    const BookContents contents = *(*book)->contents();
    LotFilter steers;
    steers.cattleClass = CattleClass::Steers;
    for (auto _ : state) {
        TrackRecord record =
            trackRecordOf(contents.lots, contents.events, state.range(0) ? steers : LotFilter{});
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_TrackRecordOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One event saved: checked against its lot's 100 events, one transaction,
// committed and synced (synchronous=FULL) before it returns.
void BM_SaveEvent(benchmark::State& state) {
    auto book = LotBook::open(bookPath(), kUs);
    const Lot lot = (*book)->lots()->at(1);
    LotEvent cost = event(EventKind::Cost, {lot.start.year, 5, 2});
    cost.lotId = lot.id;
    cost.category = CostCategory::Fuel;
    cost.cost = 4200;
    for (auto _ : state) {
        auto saved = (*book)->addEvent(cost);
        if (!saved) state.SkipWithError(saved.error().message.c_str());
        state.PauseTiming();
        (*book)->undo(*saved);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveEvent)->Unit(benchmark::kMillisecond)->UseRealTime();

// One closed lot's closeout, its actual inputs and the comparison with its
// plan, the lead sentence included.
void BM_Closeout(benchmark::State& state) {
    const Lot lot = [] {
        Lot l;
        l.start = {2026, 4, 1};
        l.plan = {"Plan", defaultScreen(), Ranges::Today};
        l.closed = true;
        return l;
    }();
    const std::vector<LotEvent> events = seasonOf(2026, 7);
    for (auto _ : state) {
        const Closeout c = closeoutOf(lot, events, lot.start);
        const PlanComparison cmp = compareWithPlan(lot.plan, actualInputs(c, lot.plan).positions);
        benchmark::DoNotOptimize(closeoutRows(c, kUs));
        benchmark::DoNotOptimize(differenceSentence(cmp, false, kUs));
    }
}
BENCHMARK(BM_Closeout)->Unit(benchmark::kMicrosecond);

} // namespace
