// Frame cost of a shop page over a room: nine live models (UIModel views, as the throwable
// shop shows) on a canvas above a room of props. Variants: the room alone, the page of still
// models (each drawn once, then only when it changes), and the same page forced to redraw every
// view every frame (what it would cost without the change check). The "cameras" counter is the
// number of cameras drawn per frame; compare the times as ratios. The goal: the still page costs
// about what the room alone costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIModel.h"
#include "tests/support/DemoScene.h"

namespace {

Window& SharedWindow() {
    static std::unique_ptr<Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig cfg;
        cfg.width = 540;
        cfg.height = 960;
        cfg.headless = true;
        cfg.samples = 1;
        return std::make_unique<Window>(cfg);
    }();
    return *window;
}

enum class Page { None, Still, ForcedRedraw };

void BM_ShopPage(benchmark::State& state, Page page) {
    if (!SharedWindow().IsOpen()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.seed = 3;
    auto engine = std::make_unique<Engine>(cfg);
    Renderer& renderer = engine->Module<Renderer>();
    DemoScene::BuildRoom(8.0f, 10.0f, 6.0f);
    DemoScene::BuildCameraAndLight(10.0f);
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Prop");
        go->transform().SetPosition({-3.0f + (i % 8) * 0.8f, 0.0f, 2.0f + (i / 8) * 1.2f});
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(DemoScene::PropMesh(i % 8));
        r->SetSharedMaterial(DemoScene::PropMaterial());
    }
    std::vector<UIModel*> views;
    if (page != Page::None) {
        Canvas* canvas = UIBuilder::CreateCanvas("Shop", 5);
        for (int i = 0; i < 9; ++i) {
            Vector2 at{(i % 3 - 1) * 294.0f, (1 - i / 3) * 290.0f};
            auto* view =
                UIBuilder::CreateRect("View", canvas->transform(), {0.5f, 0.5f}, {236, 186}, at)
                    ->gameObject()
                    .AddComponent<UIModel>();
            view->mesh = DemoScene::PropMesh(i % 8);
            views.push_back(view);
        }
    }
    for (int i = 0; i < 3; ++i) engine->Tick();
    int cameras = 0, frames = 0;
    for (auto _ : state) {
        if (page == Page::ForcedRedraw)
            for (UIModel* v : views) v->SetDirty();
        engine->Tick();
        cameras += renderer.Stats().cameras;
        ++frames;
    }
    state.counters["cameras"] = frames > 0 ? static_cast<double>(cameras) / frames : 0.0;
    state.counters["drawCalls"] = renderer.Stats().drawCalls;
}

void BM_RoomAlone(benchmark::State& s) {
    BM_ShopPage(s, Page::None);
}
void BM_PageOfStillModels(benchmark::State& s) {
    BM_ShopPage(s, Page::Still);
}
void BM_PageRedrawnEveryFrame(benchmark::State& s) {
    BM_ShopPage(s, Page::ForcedRedraw);
}

}  // namespace

BENCHMARK(BM_RoomAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageOfStillModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRedrawnEveryFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
