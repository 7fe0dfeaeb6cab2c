// One keystroke's whole chain of handlers in the window, recalculations
// included, on the offscreen platform.
#include "analysiswindow.h"
#include "comparetab.h"
#include "herdcalc.h"
#include "spinner.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace herdcalc;

namespace {

TForm1& window() {
    static TForm1* form = [] {
        auto* f = new TForm1;
        f->show();
        f->Button5Click();
        return f;
    }();
    return *form;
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

// The same arrow key with the analysis window open: the chain itself, then
// (after it has settled) the one refresh of the window, timed on its own.
static void BM_SpinnerStepWithAnalysisOpen(benchmark::State& state) {
    window().analysisButtonClick();
    Spinner* spinner = window().control<Spinner>("NoHeadScrollBar");
    for (auto _ : state) {
        QTest::keyClick(spinner, Qt::Key_Right);
        QTest::keyClick(spinner, Qt::Key_Left);
        state.PauseTiming();
        QApplication::processEvents(); // the refresh runs here, outside the chain
        state.ResumeTiming();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_SpinnerStepWithAnalysisOpen);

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
    analysis->compare().choose({0});
    TInputSet inputs = window().positions();
    inputs.sellPrice = 60;
    for (auto _ : state)
        analysis->showCase(inputs, window().regionalSettings(), "Bench");
    analysis->compare().choose({});
}
BENCHMARK(BM_AnalysisRefreshComparingTheScreen)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
