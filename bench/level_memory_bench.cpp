// Resident memory over many level loads: the real game (main scene, level manager, headless as
// `rubble --headless` runs) changes level again and again through `LevelManager::ChangeLevel`,
// each load played up to its title and for half a second of play, cycling through every level
// of the played list. The resident set (/proc/self/statm) is read after load 20 and after the
// first whole cycle of the list (every level seen once: the content of each has been generated
// and is kept, as a run of the game keeps it), then after 100 loads more; the growth over those
// 100 loads is the figure, against the goal of at most 1 MB.
//
//   level_memory_bench [--loads=N] [--content=DIR]
//
// Prints the resident set every 20 loads, the growth over the first cycle and over the N loads
// after it (default 100); exit code 1 when that growth is over the goal (scaled to N) or a load
// does not reach its title.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/BenchGame.h"
#include "content/src/main/GameContent.h"
#include "content/src/main/MainScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/LevelManager.h"
#include "game/screens/Tutorial.h"
#include "game/screens/UIManager.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "toolkit/core/Toolkit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWarmLoads = 20;
constexpr double kGoalBytesPer100 = 1024.0 * 1024.0;

// The process's resident set in bytes.
double ResidentBytes() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int main(int argc, char** argv) {
    int loads = 100;
    std::string content;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--loads=", 8) == 0) {
            loads = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--content=", 10) == 0) {
            content = argv[i] + 10;
        } else {
            std::fprintf(stderr, "usage: level_memory_bench [--loads=N] [--content=DIR]\n");
            return 2;
        }
    }
    if (loads < 1) {
        std::fprintf(stderr, "level_memory_bench: --loads takes a whole number from 1\n");
        return 2;
    }
    Log::SetConsoleQuiet(true);
    const BenchFolder folder("memory");
    if (folder.Path().empty()) {
        std::fprintf(stderr, "level_memory_bench: no temporary data folder\n");
        return 1;
    }
    const fs::path& data = folder.Path();
    DataFolder::SetOverride(data);
    KeyValueStore::ResetShared();
    int failed = 0;
    double early = 0.0, warm = 0.0, last = 0.0;
    int levelCount = 0, warmLoads = 0;
    {
        EngineConfig cfg;
        cfg.fixedFrameTime = 1.0f / 60.0f;
        cfg.headless = true;
        cfg.seed = 1;
        cfg.contentDir = content;
        Engine engine(cfg);
        GameContent::Register();
        std::shared_ptr<LevelDesign> design = Assets::Get<LevelDesign>("LevelDesign");
        if (!design) {
            std::fprintf(stderr, "level_memory_bench: no level design\n");
            return 1;
        }
        SceneManager::SetBuildList(GameContent::BuildList(*design));
        KeyValueStore::Shared().SetInt(Tutorial::TUTO_DONE, 1);
        if (!SceneManager::LoadSceneNow(MainScene::kName, LoadSceneMode::Single)) {
            std::fprintf(stderr, "level_memory_bench: the main scene did not load\n");
            return 1;
        }
        auto untilTitle = [&]() {
            for (int frame = 0; frame < 30 * 60 && !BenchGame::AtTitle(); ++frame) engine.Tick();
            if (PellmarkSDK::CrossPromo().IsInterstitialShowing())
                PellmarkSDK::CrossPromo().CloseInterstitial();
            return BenchGame::AtTitle();
        };
        if (!untilTitle()) ++failed;
        // The played list as the level manager sees it once it has started.
        if (LevelManager* lm = LevelManager::instance(); lm && lm->levelDesign)
            levelCount = static_cast<int>(lm->levelDesign->levels().size());
        if (levelCount == 0) {
            std::fprintf(stderr, "level_memory_bench: the played list is empty\n");
            ++failed;
        }
        warmLoads = std::max(kWarmLoads, levelCount);
        const int total = warmLoads + loads;
        for (int load = 1; load <= total && failed == 0; ++load) {
            // A moment of play on the level before leaving it, as a player would.
            GameManager::instance()->Play();
            engine.RunSeconds(0.5f);
            LevelManager::instance()->ChangeLevel(load % levelCount + 1);
            if (!untilTitle()) {
                std::fprintf(stderr, "level_memory_bench: load %d never reached its title\n", load);
                ++failed;
            }
            const double resident = ResidentBytes();
            if (load % kWarmLoads == 0)
                std::printf("after load %3d: resident %.2f MB\n", load, resident / 1048576.0);
            if (load == kWarmLoads) early = resident;
            if (load == warmLoads) warm = resident;
            if (load == total) last = resident;
        }
        PellmarkTools::Toolkit::NotifyApplicationQuit();
    }
    KeyValueStore::ResetShared();
    if (failed) return 1;
    const double growth = last - warm;
    const double goal = kGoalBytesPer100 * loads / 100.0;
    std::printf(
        "%d levels in the played list: resident %.2f MB after load %d, %.2f MB after load %d "
        "(every level seen once: %.0f kB more), %.2f MB after load %d; growth over the last %d "
        "loads %.1f kB (%.2f kB a load) against at most %.0f kB: %s\n",
        levelCount, early / 1048576.0, kWarmLoads, warm / 1048576.0, warmLoads,
        (warm - early) / 1024.0, last / 1048576.0, warmLoads + loads, loads, growth / 1024.0,
        growth / 1024.0 / loads, goal / 1024.0, growth <= goal ? "within" : "OVER THE GOAL");
    return growth <= goal ? 0 : 1;
}
