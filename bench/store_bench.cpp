// The cost of one durable write against one read on a file store. Each SetInt commits and syncs
// the write-ahead log (and refreshes the backup every few hundred writes), so the ratio of the two
// is what a caller pays for "durable when the call returns".
#include <benchmark/benchmark.h>

#include "bench/BenchFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace {

// A store on a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        Log::SetConsoleQuiet(true);
        store.Open(_folder.Path() / "store.db");
    }
    ~BenchStore() { store.Close(); }

    KeyValueStore store;

private:
    BenchFolder _folder{"store-bench"};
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
