// Frame cost of a full room: 150 props and 600 broken pieces, each with its own material
// instance (as props make at creation), drawn with and without batching. The counters are
// per frame: draw calls and triangles are the figures to watch (goal: at most 120 draw calls
// and 100k triangles for such a room); compare the times of the variants as ratios. On Mesa's
// software rasteriser the time goes to filling pixels, not to draw calls, so batching shows
// in the counters here rather than in the times; the shadow variant shows the shadow cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/support/DemoScene.h"

namespace {

constexpr int kProps = 150;
constexpr int kPieces = 600;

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

// The room with its props on a grid and the pieces scattered over the floor.
struct Room {
    std::unique_ptr<Engine> engine;
    std::vector<Transform*> pieces;

    Room() {
        EngineConfig cfg;
        cfg.fixedFrameTime = 1.0f / 60.0f;
        cfg.seed = 3;
        engine = std::make_unique<Engine>(cfg);
        const float width = 8.0f, depth = 10.0f;
        DemoScene::BuildRoom(width, depth, 6.0f);
        DemoScene::BuildCameraAndLight(depth);
        auto material = DemoScene::PropMaterial();
        std::shared_ptr<Mesh> propMeshes[8], pieceMeshes[6];
        for (int k = 0; k < 8; ++k) propMeshes[k] = DemoScene::PropMesh(k);
        for (int k = 0; k < 6; ++k) pieceMeshes[k] = DemoScene::PieceMesh(k);
        auto add = [&](const std::shared_ptr<Mesh>& mesh, const Vector3& p, float yaw) {
            GameObject* go = GameObject::Create("Item");
            go->transform().SetPosition(p);
            go->transform().SetEulerAngles({0, yaw, 0});
            MeshRenderer* r = go->AddComponent<MeshRenderer>();
            r->SetMesh(mesh);
            r->SetSharedMaterial(material);
            r->material()->EnableKeyword("_EMISSION");
            return go;
        };
        for (int i = 0; i < kProps; ++i) {
            Vector3 p{-3.6f + (i % 15) * 0.5f, 0.0f, 1.0f + (i / 15) * 0.85f};
            add(propMeshes[i % 8], p, Random::Range(0.0f, 360.0f))
                ->transform()
                .SetLocalScale(Vector3::One() * 0.45f);
        }
        for (int i = 0; i < kPieces; ++i) {
            Vector3 p{Random::Range(-3.8f, 3.8f), 0.0f, Random::Range(0.5f, 9.5f)};
            pieces.push_back(&add(pieceMeshes[i % 6], p, Random::Range(0.0f, 360.0f))->transform());
        }
    }
};

void Report(benchmark::State& state, const FrameStats& s) {
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["sceneDrawCalls"] = s.sceneDrawCalls;
    state.counters["shadowDrawCalls"] = s.shadowDrawCalls;
    state.counters["triangles"] = s.sceneTriangles;
    state.counters["allTriangles"] = s.triangles;
}

void BM_RoomFrame(benchmark::State& state, bool batching, bool moving, bool shadows = true) {
    if (!SharedWindow().IsOpen()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    Room room;
    Renderer& renderer = room.engine->Module<Renderer>();
    renderer.SetBatching(batching);
    renderer.Settings().shadows = shadows;
    renderer.RenderFrame();
    int frame = 0;
    for (auto _ : state) {
        if (moving) {
            // Every piece tumbles a little each frame, as right after a big blast.
            ++frame;
            for (size_t i = 0; i < room.pieces.size(); ++i)
                room.pieces[i]->SetEulerAngles({0, static_cast<float>((frame * 7 + i) % 360), 0});
        }
        renderer.RenderFrame();
    }
    Report(state, renderer.Stats());
}

void BM_RoomBatched(benchmark::State& s) {
    BM_RoomFrame(s, true, false);
}
void BM_RoomBatchedPiecesMoving(benchmark::State& s) {
    BM_RoomFrame(s, true, true);
}
void BM_RoomUnbatched(benchmark::State& s) {
    BM_RoomFrame(s, false, false);
}
void BM_RoomBatchedNoShadows(benchmark::State& s) {
    BM_RoomFrame(s, true, false, false);
}

}  // namespace

BENCHMARK(BM_RoomBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomBatchedPiecesMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomUnbatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomBatchedNoShadows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
