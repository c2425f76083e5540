// Loading a level scene: builds the largest level scene file of the content folder (templates
// cached after the first load, as in a run of the game) and unloads it again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/src/levels/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

// The level scene file with the most bytes (the main scene excluded).
std::string LargestLevelScene(const Engine& engine) {
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine.ContentPath("scenes"))) {
        std::string name = entry.path().stem().string();
        if (name == "Main" || entry.path().extension() != ".json") continue;
        if (entry.file_size() > bestSize) {
            bestSize = entry.file_size();
            best = name;
        }
    }
    return best;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    Log::SetConsoleQuiet(true);
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    Engine engine(cfg);
    ContentLibrary::RegisterAll();
    std::string name = LargestLevelScene(engine);
    if (name.empty()) {
        state.SkipWithError("no level scene in the content folder");
        return;
    }
    // The first load generates meshes and reads the templates; a running game has done so.
    Scene* warm = SceneManager::LoadSceneNow(name, LoadSceneMode::Additive);
    SceneManager::UnloadSceneAsync(warm);
    engine.Tick();
    size_t objects = 0;
    for (auto _ : state) {
        Scene* s = SceneManager::LoadSceneNow(name, LoadSceneMode::Additive);
        objects = engine.ObjectCount();
        state.PauseTiming();
        SceneManager::UnloadSceneAsync(s);
        engine.Tick();
        state.ResumeTiming();
    }
    state.SetLabel(name);
    state.counters["objects"] = static_cast<double>(objects);
}

}  // namespace

BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
