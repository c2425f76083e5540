// The cost of one durable write against one read on a file store. Each SetInt commits and syncs
// the write-ahead log (and refreshes the backup every few hundred writes), so the ratio of the two
// is what a caller pays for "durable when the call returns".
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// A store on a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "rubble-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _folder = pattern;
        Log::SetConsoleQuiet(true);
        store.Open(_folder / "store.db");
    }
    ~BenchStore() {
        store.Close();
        std::error_code ec;
        if (!_folder.empty()) fs::remove_all(_folder, ec);
    }

    KeyValueStore store;

private:
    fs::path _folder;
};

void BM_SetInt(benchmark::State& state) {
    BenchStore bench;
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bench.store.SetInt("coins", ++value));
    if (bench.store.IsInMemory()) state.SkipWithError("the store fell back to memory");
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
    BenchStore bench;
    bench.store.SetInt("coins", 42);
    for (auto _ : state) benchmark::DoNotOptimize(bench.store.GetInt("coins"));
    if (bench.store.IsInMemory()) state.SkipWithError("the store fell back to memory");
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
