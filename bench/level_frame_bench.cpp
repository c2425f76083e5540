// Frame cost of every level as the player sees it: draw calls and triangles of every pass
// (shadow map, opaque and blended scene, outlines, particles, the UI overlay) in three moments
// of each level: the title, the first second of play, and the two seconds after every prop has
// been broken (the most pieces a level ever shows). Each level is played through the real game
// (main scene, level manager, the level as the first of the played list) in a headless window,
// one fresh engine per level.
//
//   level_frame_bench [--size=WxH] [--only=NAME] [--content=DIR]
//
// Prints one row per level with the most draw calls and triangles of any frame in each moment,
// and the shadow pass's share of the worst frame; exit code 1 when a level's worst frame is over
// the goal (120 draw calls, 100k triangles). The figures are counts, so one run is exact.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "engine/platform/Window.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameState.h"
#include "game/flow/Level.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/LevelManager.h"
#include "game/screens/Tutorial.h"
#include "game/screens/UIManager.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "toolkit/core/Toolkit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDrawGoal = 120;
constexpr int kTriangleGoal = 100000;

struct Options {
    int width = 540;
    int height = 960;
    std::string only;
    std::string content;
};

// The worst frame of a moment: the most draw calls and, separately, the most triangles.
struct Worst {
    int draws = 0;
    int triangles = 0;
    FrameStats atMostTriangles;

    void Add(const FrameStats& s) {
        draws = std::max(draws, s.drawCalls);
        if (s.triangles >= triangles) {
            triangles = s.triangles;
            atMostTriangles = s;
        }
    }
};

struct LevelFigures {
    std::string name;
    std::string fault;
    Worst title, play, broken;
    int props = 0;
};

// A data folder of the process's own, emptied for every level and removed at exit.
const fs::path& DataDir() {
    static const BenchFolder folder("frames");
    return folder.Path();
}

// The level names of the build list, without the main scene in front.
std::vector<std::string> LevelNames(const Options& o) {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.contentDir = o.content;
    Engine engine(cfg);
    GameContent::Register();
    std::vector<std::string> names;
    if (auto design = Assets::Get<LevelDesign>("LevelDesign")) {
        names = GameContent::BuildList(*design);
        names.erase(names.begin());
    }
    PellmarkTools::Toolkit::NotifyApplicationQuit();
    return names;
}

// Plays one level as the program does and keeps the worst frames of each moment.
LevelFigures Measure(const Options& o, const std::string& name) {
    LevelFigures f;
    f.name = name;
    std::error_code ec;
    fs::remove_all(DataDir(), ec);
    fs::create_directories(DataDir(), ec);
    DataFolder::SetOverride(DataDir());
    KeyValueStore::ResetShared();
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    cfg.seed = 1;
    cfg.contentDir = o.content;
    auto engine = std::make_unique<Engine>(cfg);
    Renderer& renderer = engine->Module<Renderer>();
    GameContent::Register();
    std::shared_ptr<LevelDesign> design = Assets::Get<LevelDesign>("LevelDesign");
    if (!design) {
        f.fault = "no level design";
        return f;
    }
    design->longLevelNames = {name};
    SceneManager::SetBuildList({MainScene::kName, name});
    KeyValueStore& store = KeyValueStore::Shared();
    store.SetInt(Tutorial::TUTO_DONE, 1);
    store.SetInt(LevelManager::LEVEL, 0);
    store.SetInt(LevelManager::EVENT_LEVEL, 1);
    store.SetInt(LevelManager::IS_BONUS_LEVEL_ACTIVE, 0);
    auto frames = [&](int n, Worst& into) {
        for (int i = 0; i < n; ++i) {
            engine->Tick();
            into.Add(renderer.Stats());
        }
    };
    if (!SceneManager::LoadSceneNow(MainScene::kName, LoadSceneMode::Single)) {
        f.fault = "the main scene did not load";
    } else {
        int waited = 0;
        while (!BenchGame::AtTitle() && waited++ < 30 * 60) engine->Tick();
        if (!BenchGame::AtTitle()) f.fault = "the level never reached its title";
    }
    if (f.fault.empty()) {
        if (PellmarkSDK::CrossPromo().IsInterstitialShowing())
            PellmarkSDK::CrossPromo().CloseInterstitial();
        frames(30, f.title);
        GameManager::instance()->Play();
        frames(60, f.play);
        Level* level = LevelManager::instance()->loadedLevel();
        if (level)
            for (const Ref<Breakable>& p : level->props())
                if (Breakable* b = p.Get(); b && !b->broke()) {
                    b->Break();
                    ++f.props;
                }
        frames(120, f.broken);
    }
    PellmarkTools::Toolkit::NotifyApplicationQuit();
    engine.reset();
    KeyValueStore::ResetShared();
    return f;
}

bool ParseSize(const char* text, Options& o) {
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 4096 || h > 4096)
        return false;
    o.width = w;
    o.height = h;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--size=", 7) == 0) {
            if (!ParseSize(argv[i] + 7, o)) {
                std::fprintf(stderr, "level_frame_bench: --size takes WxH (64 to 4096)\n");
                return 2;
            }
        } else if (std::strncmp(argv[i], "--only=", 7) == 0) {
            o.only = argv[i] + 7;
        } else if (std::strncmp(argv[i], "--content=", 10) == 0) {
            o.content = argv[i] + 10;
        } else {
            std::fprintf(stderr,
                         "usage: level_frame_bench [--size=WxH] [--only=NAME] [--content=DIR]\n");
            return 2;
        }
    }
    Log::SetConsoleQuiet(true);
    if (DataDir().empty()) {
        std::fprintf(stderr, "level_frame_bench: no temporary data folder\n");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowConfig wc;
    wc.width = o.width;
    wc.height = o.height;
    wc.headless = true;
    wc.samples = 1;
    Window window(wc);
    if (!window.IsOpen()) {
        std::fprintf(stderr, "level_frame_bench: no OpenGL ES context\n");
        return 1;
    }
    std::vector<std::string> names = LevelNames(o);
    if (!o.only.empty()) std::erase_if(names, [&](const std::string& n) { return n != o.only; });
    if (names.empty()) {
        std::fprintf(stderr, "level_frame_bench: no level to measure\n");
        return 2;
    }
    std::printf("frame %dx%d; worst frame of each moment: draw calls / triangles (all passes)\n",
                o.width, o.height);
    std::printf("%-18s %14s %14s %14s  %s\n", "level", "title", "play", "all broken",
                "worst frame by pass: shadow, scene, outline, particles, UI draws; shadow tris");
    int over = 0, worstDraws = 0, worstTriangles = 0;
    for (const std::string& name : names) {
        LevelFigures f = Measure(o, name);
        if (!f.fault.empty()) {
            std::printf("%-18s FAILED: %s\n", name.c_str(), f.fault.c_str());
            ++over;
            continue;
        }
        auto cell = [](const Worst& w) {
            char text[32];
            std::snprintf(text, sizeof(text), "%d / %dk", w.draws, (w.triangles + 500) / 1000);
            return std::string(text);
        };
        const Worst* worst = &f.title;
        for (const Worst* w : {&f.play, &f.broken})
            if (w->triangles > worst->triangles) worst = w;
        const int draws = std::max({f.title.draws, f.play.draws, f.broken.draws});
        const FrameStats& s = worst->atMostTriangles;
        const int shadowTriangles = s.shadowTriangles;
        const bool ok = draws <= kDrawGoal && worst->triangles <= kTriangleGoal;
        if (!ok) ++over;
        worstDraws = std::max(worstDraws, draws);
        worstTriangles = std::max(worstTriangles, worst->triangles);
        std::printf("%-18s %14s %14s %14s  %d, %d, %d, %d, %d; %dk%s\n", name.c_str(),
                    cell(f.title).c_str(), cell(f.play).c_str(), cell(f.broken).c_str(),
                    s.shadowDrawCalls, s.sceneDrawCalls, s.outlineDrawCalls, s.particleDrawCalls,
                    s.overlayDrawCalls, (shadowTriangles + 500) / 1000, ok ? "" : "  OVER");
        std::fflush(stdout);
    }
    std::printf(
        "%zu levels, %d over the goal (at most %d draw calls and %dk triangles a frame); worst "
        "%d draw calls, %d triangles\n",
        names.size(), over, kDrawGoal, kTriangleGoal / 1000, worstDraws, worstTriangles);
    return over == 0 ? 0 : 1;
}
