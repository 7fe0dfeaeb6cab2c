// The case file with many records: the list of names that "Files" reads and
// the delete of record 0, which moves every later record. Both should grow
// linearly with the number of records.
#include "casefile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace herdcalc;

namespace {

// Writes the encoded records straight to a fresh folder, without going through CaseFile, and
// returns the file's path. The caller hands that path to removeFile when done.
std::string makeFile(int records) {
    // mkdtemp overwrites the six X's in place, so the path below must be built after it.
    std::string dir = (std::filesystem::temp_directory_path() / "herdcalc-bench-XXXXXX").string();
    ::mkdtemp(dir.data());
    const std::string path = dir + "/herdcalc.dat";
    std::ofstream out(path, std::ios::binary);
    for (int n = 0; n < records; ++n) {
        const RecordBytes bytes = encodeCase({"Case " + std::to_string(n), defaultScreen()});
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // The stream is flushed and closed as it goes out of scope here, before the caller opens the
    // file.
    return path;
}

void removeFile(const std::string& path) {
    // Deletes the whole parent folder, so pass only a path that makeFile returned.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

} // namespace

static void BM_ReadCaseNames(benchmark::State& state) {
    const std::string path = makeFile(static_cast<int>(state.range(0)));
    CaseFile file(path);
    file.openCaseFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.readCaseNames());
    // Gives the linear fit its N, here 1,000, 10,000 and 100,000 records.
    state.SetComplexityN(state.range(0));
    file.closeCaseFile();
    removeFile(path);
}
BENCHMARK(BM_ReadCaseNames)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

static void BM_DeleteFirstCase(benchmark::State& state) {
    const std::string path = makeFile(static_cast<int>(state.range(0)));
    CaseFile file(path);
    file.openCaseFile();
    const TCaseRecord record{"Again", defaultScreen()};
    for (auto _ : state) {
        file.deleteCase(0);
        state.PauseTiming();
        // Untimed; without it the file would shrink by one record per iteration and N would no
        // longer hold.
        file.appendCase(record); // keep the count
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    file.closeCaseFile();
    removeFile(path);
}
BENCHMARK(BM_DeleteFirstCase)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
