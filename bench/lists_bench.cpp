// The lists of saved cases with many records: the Files page shown (both
// lists, painted) and the Compare tab's list read again, at 10,000, 100,000
// and 1,000,000 records. Each reports the memory the lists hold above the
// window's own, beside the file's size. Both should grow linearly.
#include "analysiswindow.h"
#include "casefile.h"
#include "comparetab.h"
#include "filespage.h"
#include "herdcalc.h"
#include "qtbenchmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace herdcalc;

namespace {

struct CaseFolder {
    explicit CaseFolder(int64_t records) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "herdcalc-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        path = folder + "/herdcalc.dat";
        std::ofstream out(path, std::ios::binary);
        for (int64_t n = 0; n < records; ++n) {
            // Every tenth name is borne twice, as real files have repeats.
            const RecordBytes bytes =
                encodeCase({"Pasture case " + std::to_string(n - n % 10 / 9), defaultScreen()});
            out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }
    ~CaseFolder() { std::filesystem::remove_all(folder); }
    std::string folder;
    std::string path;
};

// Memory the program holds from the allocator (resident pages would hide
// what an earlier run freed and this one reused).
double heldMegabytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
}

void reportMemory(benchmark::State& state, double before, int64_t records) {
    state.counters["MB_held"] = heldMegabytes() - before;
    state.counters["MB_file"] = records * double(kRecordSize) / (1 << 20);
    state.SetComplexityN(records);
}

} // namespace

// Another program adds a record: the next "Files" reads the whole file.
void appendAsAnotherProgram(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    const RecordBytes bytes = encodeCase({"Another program's case", defaultScreen()});
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// "Files" after another program changed the file: the file opened and
// read, both lists filled and painted.
static void BM_FilesPageShown(benchmark::State& state) {
    const CaseFolder cases(state.range(0));
    TForm1 form(nullptr, cases.path);
    form.show();
    form.Button5Click();
    QApplication::processEvents();
    const double before = heldMegabytes();
    for (auto _ : state) {
        state.PauseTiming();
        appendAsAnotherProgram(cases.path);
        state.ResumeTiming();
        form.filesPage().Button1Click();
        QApplication::processEvents(); // laid out and painted
    }
    reportMemory(state, before, state.range(0));
}
BENCHMARK(BM_FilesPageShown)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The Compare tab's list read again from the file and painted.
static void BM_CompareListRead(benchmark::State& state) {
    const CaseFolder cases(state.range(0));
    TForm1 form(nullptr, cases.path);
    form.show();
    form.Button5Click();
    form.analysisButtonClick();
    QApplication::processEvents();
    const double before = heldMegabytes();
    for (auto _ : state) {
        form.analysisWindow()->compare().readCases();
        form.analysisWindow()->compare().waitForReading();
        QApplication::processEvents();
    }
    reportMemory(state, before, state.range(0));
}
BENCHMARK(BM_CompareListRead)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A save and a delete (of the first record, which moves every other) with
// the Analysis window open, the Compare tab behind (0) or in front (1): how
// long each takes, and the longest the window's event loop stood still
// meanwhile (the file's own work goes on beside it), the lists following
// included.
namespace {

// The longest the event loop went without running a timer of a few
// milliseconds: how long the window stood still.
class StallWatch {
public:
    StallWatch() {
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6);
            m_sinceTick.restart();
        });
    }
    void start(int periodMs) {
        m_tick.start(periodMs);
        m_sinceTick.start();
    }
    void stop() { m_tick.stop(); }
    double longestMs() const { return m_longest; }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};

} // namespace

static void BM_SaveAndDeleteWithAnalysisOpen(benchmark::State& state) {
    const CaseFolder cases(state.range(0));
    TForm1 form(nullptr, cases.path);
    form.show();
    form.Button5Click();
    form.analysisButtonClick();
    if (state.range(1)) {
        form.analysisWindow()
            ->findChild<QTabWidget*>("analysisTabs")
            ->setCurrentWidget(&form.analysisWindow()->compare());
        form.analysisWindow()->compare().waitForReading();
    }
    form.filesPage().setQuestion([](const QString&, const QString&) { return true; });
    QApplication::processEvents();
    auto* saveEdit = form.control<QLineEdit>("SaveEdit");
    std::vector<double> saves;
    std::vector<double> deletes;
    StallWatch stalls;
    for (auto _ : state) {
        form.filesPage().Button1Click();
        saveEdit->setText("Saved");
        stalls.start(2);
        QElapsedTimer clock;
        clock.start();
        form.filesPage().SaveButtonClick();
        QApplication::processEvents();
        saves.push_back(clock.nsecsElapsed() / 1e6);
        form.filesPage().Button1Click();
        clock.start();
        form.filesPage().DeleteListBoxClick(0);
        QApplication::processEvents();
        deletes.push_back(clock.nsecsElapsed() / 1e6);
        stalls.stop();
        state.SetIterationTime((saves.back() + deletes.back()) / 1000);
    }
    std::sort(saves.begin(), saves.end());
    std::sort(deletes.begin(), deletes.end());
    state.counters["save_ms"] = saves[saves.size() / 2];
    state.counters["delete_ms"] = deletes[deletes.size() / 2];
    state.counters["longest_stall_ms"] = stalls.longestMs();
}
BENCHMARK(BM_SaveAndDeleteWithAnalysisOpen)
    ->ArgsProduct({{10000, 1000000}, {0, 1}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Another program appends a record every 100 ms for five seconds to a large
// file while Compare shows: the longest the window's event loop stood
// still, and how long after the last record Compare listed it.
static void BM_AnotherProgramAppendsWhileCompareShows(benchmark::State& state) {
    const CaseFolder cases(state.range(0));
    TForm1 form(nullptr, cases.path);
    form.show();
    form.Button5Click();
    form.analysisButtonClick();
    CompareTab& compare = form.analysisWindow()->compare();
    form.analysisWindow()->findChild<QTabWidget*>("analysisTabs")->setCurrentWidget(&compare);
    compare.waitForReading();
    for (int pass = 0; pass < 4; ++pass) // the list laid out and painted
        QApplication::processEvents();
    const QAbstractItemModel* list = compare.findChild<QListView*>("compareCases")->model();
    for (auto _ : state) {
        const int listed = list->rowCount();
        constexpr int kRecords = 50;
        const pid_t writer = ::fork();
        if (writer == 0) {
            for (int k = 0; k < kRecords; ++k) {
                ::usleep(100000);
                appendAsAnotherProgram(cases.path);
            }
            ::_exit(0);
        }
        QElapsedTimer clock;
        clock.start();
        StallWatch stalls;
        stalls.start(5);
        while (::waitpid(writer, nullptr, WNOHANG) == 0)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double written = clock.nsecsElapsed() / 1e6;
        while (list->rowCount() < listed + kRecords && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["longest_stall_ms"] = stalls.longestMs();
        state.counters["current_after_ms"] = clock.nsecsElapsed() / 1e6 - written;
    }
}
BENCHMARK(BM_AnotherProgramAppendsWhileCompareShows)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
