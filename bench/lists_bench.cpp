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
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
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

// "Files": the file opened and read, both lists filled and painted.
static void BM_FilesPageShown(benchmark::State& state) {
    const CaseFolder cases(state.range(0));
    TForm1 form(nullptr, cases.path);
    form.show();
    form.Button5Click();
    QApplication::processEvents();
    const double before = heldMegabytes();
    for (auto _ : state) {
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

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
