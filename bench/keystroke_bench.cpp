// One keystroke in the window on the offscreen platform: the chain of
// handlers alone, and everything the user waits for with the Analysis
// window open on each of its tabs.
#include "analysiswindow.h"
#include "caselistingstore.h"
#include "comparetab.h"
#include "filesaving.h"
#include "herdcalc.h"
#include "operationfile.h"
#include "operationwindow.h"
#include "qtbenchmain.h"
#include "risktab.h"
#include "season.h"
#include "spinner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace herdcalc;

namespace {

// Every posted event, timer and repaint handled: the loop has nothing left.
void untilIdle() {
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents(QEventLoop::AllEvents);
}

TForm1& window() {
    static TForm1* form = [] {
        auto* f = new TForm1;
        f->show();
        f->Button5Click();
        return f;
    }();
    return *form;
}

// One key and everything it sets off, until the loop is idle: a function of
// its own, so that a profiler can count this alone
// (valgrind --tool=callgrind --toggle-collect='*keyUntilIdle*').
[[gnu::noinline]] void keyUntilIdle(QWidget* widget, Qt::Key key) {
    QTest::keyClick(widget, key);
    untilIdle();
}

} // namespace

// A typed digit that moves the position: edit handler, spinner handler.
static void BM_TypedDigit(benchmark::State& state) {
    QLineEdit* edit = window().control<QLineEdit>("PurchWtEdit");
    edit->setText("35");
    for (auto _ : state) {
        QTest::keyClick(edit, Qt::Key_0);         // "350"
        QTest::keyClick(edit, Qt::Key_Backspace); // "35"
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_TypedDigit);

// An arrow key on a spinner: spinner handler, edit handler, two recalculations.
static void BM_SpinnerStep(benchmark::State& state) {
    Spinner* spinner = window().control<Spinner>("NoHeadScrollBar");
    for (auto _ : state) {
        QTest::keyClick(spinner, Qt::Key_Right);
        QTest::keyClick(spinner, Qt::Key_Left);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_SpinnerStep);

// What the user waits for: an arrow key sent through the event loop with
// both windows shown, timed until the loop is idle again, every handler,
// refresh and repaint done. One run per tab in front (-1: the Analysis
// window closed). Reports the median, 90th percentile and slowest key.
static void BM_KeyUntilIdle(benchmark::State& state) {
    const int tab = static_cast<int>(state.range(0));
    TForm1& form = window();
    if (tab >= 0) {
        form.analysisButtonClick();
        form.analysisWindow()->findChild<QTabWidget*>("analysisTabs")->setCurrentIndex(tab);
        // The Risk tab with its first figures shown, as a user sees it.
        (void)QTest::qWaitFor([&] { return !form.analysisWindow()->risk().running(); }, 60000);
    } else if (form.analysisWindow()) {
        form.analysisWindow()->hide();
    }
    untilIdle();
    Spinner* spinner = form.control<Spinner>("sellPriceScrollBar");
    std::vector<double> waits;
    bool up = true;
    const int budgetsBefore = form.document().budgetComputations();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        keyUntilIdle(spinner, up ? Qt::Key_Right : Qt::Key_Left);
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        waits.push_back(seconds * 1000);
        up = !up;
    }
    std::sort(waits.begin(), waits.end());
    state.counters["median_ms"] = waits[waits.size() / 2];
    state.counters["p90_ms"] = waits[waits.size() * 9 / 10];
    state.counters["max_ms"] = waits.back();
    // The case's budget per key, however many views read it.
    state.counters["budgets_per_key"] =
        double(form.document().budgetComputations() - budgetsBefore) / double(waits.size());
}
BENCHMARK(BM_KeyUntilIdle)
    ->DenseRange(-1, 7)
    ->Iterations(240)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One whole refresh of the analysis window after a change: 81 cells, the
// targets table and figures, the chart series.
static void BM_AnalysisRefresh(benchmark::State& state) {
    window().analysisButtonClick();
    AnalysisWindow* analysis = window().analysisWindow();
    TInputSet inputs = window().positions();
    inputs.sellPrice = 60; // a loss: every target searches
    for (auto _ : state)
        analysis->showCase(inputs, window().regionalSettings(), "Bench");
}
BENCHMARK(BM_AnalysisRefresh)->Unit(benchmark::kMicrosecond);

// The same with the case on screen chosen on the Compare tab, which then
// follows it too.
static void BM_AnalysisRefreshComparingTheScreen(benchmark::State& state) {
    window().analysisButtonClick();
    AnalysisWindow* analysis = window().analysisWindow();
    analysis->compare().readCases();
    analysis->compare().waitForReading();
    analysis->compare().choose({0});
    TInputSet inputs = window().positions();
    inputs.sellPrice = 60;
    for (auto _ : state)
        analysis->showCase(inputs, window().regionalSettings(), "Bench");
    analysis->compare().choose({});
}
BENCHMARK(BM_AnalysisRefreshComparingTheScreen)->Unit(benchmark::kMicrosecond);

// The Operation window opened on a file of 50 lots, until its first frame
// is painted and the event loop is idle.
static void BM_OperationWindowWith50Lots(benchmark::State& state) {
    CaseListingStore cases("herdcalc.dat");
    Operation fifty;
    for (int i = 0; i < 50; ++i)
        fifty.lots.push_back({"Lot", defaultScreen(), Ranges::Designed,
                              addDays(CalendarDate{2026, 1, 5}, 7 * i), true});
    const QString path = QDir::temp().filePath("bench-fifty.herdop");
    saveAtomically(path, operationToJson(fifty));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto* operation = new OperationWindow(cases);
        operation->openFrom(path);
        operation->show();
        untilIdle();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        delete operation;
    }
    QFile::remove(path);
}
BENCHMARK(BM_OperationWindowWith50Lots)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One change in the Operation window of 50 lots over 35 months (a lot
// started every 19 days): the rate typed into the line's box, until every
// view has refreshed, the window is painted and the loop is idle.
static void BM_OperationRefreshAfterAChange(benchmark::State& state) {
    CaseListingStore cases("herdcalc.dat");
    Operation fifty;
    for (int i = 0; i < 50; ++i)
        fifty.lots.push_back({"Lot", defaultScreen(), Ranges::Designed,
                              addDays(CalendarDate{2026, 1, 5}, 19 * i), true});
    const QString path = QDir::temp().filePath("bench-refresh.herdop");
    saveAtomically(path, operationToJson(fifty));
    OperationWindow operation(cases);
    operation.resize(1600, 1000);
    operation.openFrom(path);
    operation.show();
    untilIdle();
    auto* rate = operation.findChild<QLineEdit*>("operationRate");
    rate->setFocus();
    std::vector<double> waits;
    bool up = true;
    for (auto _ : state) {
        rate->selectAll();
        QElapsedTimer clock;
        clock.start();
        keyUntilIdle(rate, up ? Qt::Key_9 : Qt::Key_8);
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        waits.push_back(seconds * 1000);
        up = !up;
    }
    std::sort(waits.begin(), waits.end());
    state.counters["median_ms"] = waits[waits.size() / 2];
    state.counters["max_ms"] = waits.back();
    state.counters["months"] = static_cast<double>(operation.figures().months.size());
    QFile::remove(path);
}
BENCHMARK(BM_OperationRefreshAfterAChange)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
