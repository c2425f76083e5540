// Frame cost of a full room: 150 props and 600 broken pieces, each with its own material
// instance (as props make at creation), drawn with and without batching. The counters are
// per frame: draw calls and triangles are the figures to watch (goal: at most 120 draw calls
// and 100k triangles for such a room); compare the times of the variants as ratios. On Mesa's
// software rasteriser the time goes to filling pixels, not to draw calls, so batching shows
// in the counters here rather than in the times; the shadow variant shows the shadow cost.
//
// People: the same room with kPeople animated figures (the characters' templates: dancing,
// breakdancing, looking around), each iteration a whole engine frame (animation, pose copy,
// drawing), with the skinning in the vertex shader or on the CPU. The figure is the ratio of the
// CPU time per frame, CPU skinning over GPU skinning, of the calling thread (the game's own work
// and the GL driver's front end) and of the whole process (Mesa's software rasteriser threads
// included), printed as "people frame, CPU / GPU skinning: ...".
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/src/characters/CharacterCatalog.h"
#include "content/src/levels/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterManager.h"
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

constexpr int kPeople = 12;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Milliseconds of CPU per frame of the last people run, thread and process, by skinning path.
struct PeopleTimes {
    double thread = 0.0;
    double process = 0.0;
};
PeopleTimes g_peopleTimes[2];  // [0] CPU skinning, [1] GPU skinning

void BM_PeopleFrame(benchmark::State& state, bool gpu) {
    if (!SharedWindow().IsOpen()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    Room room;
    Renderer& renderer = room.engine->Module<Renderer>();
    ContentLibrary::RegisterAll();
    // Every skin owned, so the people show a mix (a figure takes its mesh from the collection).
    GameObject* collectionObject = GameObject::Create("CharacterManager");
    collectionObject->SetActive(false);
    auto* collection = collectionObject->AddComponent<CharacterManager>();
    CharacterCatalog::FillCollection(*collection);
    collection->baseCharacters.clear();
    for (const CharacterData& d : collection->charactersData)
        collection->baseCharacters.push_back(d.characterType);
    collectionObject->SetActive(true);
    const Character::Actions moves[] = {Character::Actions::SillyDancing,
                                        Character::Actions::Breakdancing,
                                        Character::Actions::LookingAround};
    for (int i = 0; i < kPeople; ++i) {
        GameObject* proto = Templates::Prototype(CharacterCatalog::TemplateName(moves[i % 3]));
        if (!proto) {
            state.SkipWithError("no character template");
            return;
        }
        GameObject* go = GameObject::Instantiate(*proto);
        go->transform().SetPosition({-3.0f + (i % 6) * 1.2f, 0.0f, 1.5f + (i / 6) * 1.6f});
        go->transform().SetEulerAngles({0, 180, 0});
    }
    room.engine->RunFrames(3);
    std::vector<SkinnedMeshRenderer*> skins = Engine::FindObjectsOfType<SkinnedMeshRenderer>();
    for (SkinnedMeshRenderer* s : skins) s->gpuSkinning = gpu;
    room.engine->RunFrames(2);
    const double thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    int64_t frames = 0;
    for (auto _ : state) {
        room.engine->Tick();
        ++frames;
    }
    PeopleTimes& t = g_peopleTimes[gpu ? 1 : 0];
    t.thread = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0) * 1e3 / static_cast<double>(frames);
    t.process =
        (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e3 / static_cast<double>(frames);
    int onGpu = 0;
    for (SkinnedMeshRenderer* s : skins) onGpu += s->SkinnedOnGpu() ? 1 : 0;
    Report(state, renderer.Stats());
    state.counters["people"] = static_cast<double>(skins.size());
    state.counters["skinnedOnGpu"] = onGpu;
    state.counters["threadCpuMs"] = t.thread;
    state.counters["processCpuMs"] = t.process;
    const PeopleTimes& c = g_peopleTimes[0];
    const PeopleTimes& g = g_peopleTimes[1];
    if (c.thread > 0.0 && g.thread > 0.0)
        std::printf("people frame, CPU / GPU skinning: %.2f (calling thread), %.2f (process)\n",
                    c.thread / g.thread, c.process / g.process);
}

void BM_PeopleCpuSkinning(benchmark::State& s) {
    BM_PeopleFrame(s, false);
}
void BM_PeopleGpuSkinning(benchmark::State& s) {
    BM_PeopleFrame(s, true);
}

}  // namespace

BENCHMARK(BM_PeopleCpuSkinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeopleGpuSkinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomBatchedPiecesMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomUnbatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomBatchedNoShadows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
