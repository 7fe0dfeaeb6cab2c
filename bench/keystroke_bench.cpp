// One keystroke's whole chain of handlers in the window, recalculations
// included, on the offscreen platform.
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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
