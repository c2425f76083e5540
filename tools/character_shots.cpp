// character_shots: pictures of the people for makers to judge, rendered headless.
//
//   SDL_VIDEODRIVER=offscreen build/<dir>/tools/character_shots DIR [--size WxH]
//   [--compare-skinning]
//
// writes DIR/characters_sheet.png (the 18 skins side by side), characters_<Behaviour>.png (each
// idle behaviour in its room, from the player's spot, phone shape), characters_blast.png (a
// ragdoll in flight just after a blast at its feet) and characters_getup_<n>.png (a person
// knocked over, lying, getting up and taunting). --size replaces the phone shape (540x960) of
// the room, blast and get-up shots (e.g. 768x1024, a tablet). --compare-skinning draws every
// shot a second time with the people skinned on the CPU and prints how far the two pictures
// are apart (the written picture is the vertex shader's).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/src/characters/CharacterCatalog.h"
#include "content/src/characters/CharacterLook.h"
#include "content/src/levels/ContentLibrary.h"
#include "content/src/levels/LevelLayouts.h"
#include "content/src/rooms/RoomKit.h"
#include "content/src/rooms/RoomStyle.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterManager.h"
#include "game/throwing/Explosive.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    int width = 540;
    int height = 960;
    bool compareSkinning = false;
};

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    cfg.seed = 3;
    cfg.contentDir = RUBBLE_CONTENT_DIR;
    auto engine = std::make_unique<Engine>(cfg);
    engine->Module<Renderer>();
    ContentLibrary::RegisterAll();
    return engine;
}

// Every skin owned, so the people of a level show a mix.
CharacterManager* Collection() {
    GameObject* go = GameObject::Create("CharacterManager");
    go->SetActive(false);
    auto* m = go->AddComponent<CharacterManager>();
    CharacterCatalog::FillCollection(*m);
    m->baseCharacters.clear();
    for (const CharacterData& d : m->charactersData) m->baseCharacters.push_back(d.characterType);
    go->SetActive(true);
    return m;
}

Camera* MakeCamera(const Vector3& position, const Vector3& target, float fov) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(position);
    go->transform().LookAt(target);
    Camera* c = go->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->backgroundColor = Color::FromHex("#9ED8F5");
    c->farClipPlane = 120.0f;
    return c;
}

void SetGpuSkinning(bool on) {
    for (SkinnedMeshRenderer* s : Engine::FindObjectsOfType<SkinnedMeshRenderer>())
        s->gpuSkinning = on;
}

// The same frame drawn with the vertex shader's skinning and with the CPU's: how many pixels
// differ by more than a few levels, and the largest difference.
void CompareSkinning(Renderer& renderer, const fs::path& path) {
    std::vector<uint8_t> frames[2];
    int w = 0, h = 0, onGpu = 0;
    for (int cpu = 0; cpu < 2; ++cpu) {
        SetGpuSkinning(cpu == 0);
        renderer.RenderFrame();
        renderer.ReadPixels(frames[cpu], w, h);
        if (cpu == 0)
            for (SkinnedMeshRenderer* s : Engine::FindObjectsOfType<SkinnedMeshRenderer>())
                onGpu += s->SkinnedOnGpu() ? 1 : 0;
    }
    SetGpuSkinning(true);
    renderer.RenderFrame();
    int apart = 0, largest = 0;
    for (size_t i = 0; i + 3 < frames[0].size() && i + 3 < frames[1].size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(frames[0][i + c]) - int(frames[1][i + c])));
        largest = std::max(largest, d);
        if (d > 6) ++apart;
    }
    std::printf(
        "%s: %d people skinned on the GPU; GPU and CPU skinning: %d of %d pixels apart "
        "by more than 6 levels, largest difference %d\n",
        path.filename().string().c_str(), onGpu, apart, w * h, largest);
}

bool Shoot(const fs::path& path, const Options& options) {
    Renderer* renderer = Renderer::Active();
    if (renderer && options.compareSkinning) CompareSkinning(*renderer, path);
    bool ok = renderer && renderer->Screenshot(path.string());
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.string().c_str());
    return ok;
}

void Studio() {
    MeshBuilder b;
    b.SetColor(Color::FromHex("#EFE6DA"))
        .PushTransform({0, -0.05f, 2})
        .Box({30, 0.1f, 30})
        .PopTransform();
    b.SetColor(Color::FromHex("#F7F0E6"))
        .PushTransform({0, 3, 4})
        .Box({30, 8, 0.1f})
        .PopTransform();
    GameObject* go = GameObject::Create("Studio");
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(b.Build());
    r->SetSharedMaterial(Material::Create("Standard"));
    auto* floor = go->AddComponent<BoxCollider>();
    floor->SetSize({30, 0.1f, 30});
    floor->SetCenter({0, -0.05f, 2});
    GameObject* light = GameObject::Create("Key Light");
    light->transform().SetEulerAngles({50, -35, 0});
    light->AddComponent<Light>();
    RenderSettings::SetFog(false);
}

Character* Spawn(Character::Actions action, const Vector3& at, float yaw, bool force = false,
                 CharacterTypes kind = CharacterTypes::Normal) {
    GameObject* proto = Templates::Prototype(CharacterCatalog::TemplateName(action));
    if (!proto) return nullptr;
    GameObject* go = GameObject::Instantiate(*proto);
    go->transform().SetPosition(at);
    go->transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    auto* c = go->GetComponent<Character>();
    c->forceCharacterType = force;
    c->forcedCharacterType = kind;
    return c;
}

void Sheet(const fs::path& dir, Window& window, const Options& options) {
    window.Resize(1800, 900);
    auto engine = MakeEngine();
    Studio();
    Collection();
    const auto& looks = CharacterLook::All();
    // Two rows of nine, the back row on a half step so every face shows.
    for (size_t i = 0; i < looks.size(); ++i) {
        const bool back = i >= 9;
        const float x = (static_cast<float>(i % 9) - 4.0f) * 0.95f + (back ? 0.475f : 0.0f);
        Spawn(Character::Actions::LookingAround, {x, 0.0f, back ? 1.6f : 0.0f}, 180.0f, true,
              looks[i].kind);
    }
    MakeCamera({0.2f, 3.4f, -6.6f}, {0.2f, 1.05f, 0.8f}, 40.0f);
    engine->RunFrames(40);
    Shoot(dir / "characters_sheet.png", options);
}

struct RoomShot {
    const char* level;
    Character::Actions action;
};

void Rooms(const fs::path& dir, Window& window, const Options& options) {
    const RoomShot shots[] = {
        {"LivingRoom_1", Character::Actions::LookingAround},
        {"Short_LivingRoom", Character::Actions::Sitting},
        {"LivingRoom_2", Character::Actions::SillyDancing},
        {"Office_1", Character::Actions::Breakdancing},
        {"Bedroom_1", Character::Actions::Sleeping},
    };
    for (const RoomShot& s : shots) {
        window.Resize(options.width, options.height);
        auto engine = MakeEngine();
        Collection();
        SceneManager::LoadSceneNow(s.level, LoadSceneMode::Single);
        const RoomStyle* room = nullptr;
        for (const LevelPlan& p : LevelLayouts::All())
            if (p.name() == s.level) room = &p.room();
        if (!room) continue;
        MakeCamera(RoomKit::CameraPosition(*room), RoomKit::CameraTarget(*room), 60.0f);
        engine->RunFrames(100);
        Shoot(dir / ("characters_" + Character::ActionName(s.action) + ".png"), options);
    }
}

// A person by a barrel-sized blast in the kitchen, a moment after it.
void BlastAndGetUp(const fs::path& dir, Window& window, const Options& options) {
    window.Resize(options.width, options.height);
    auto engine = MakeEngine();
    Collection();
    SceneManager::LoadSceneNow("Kitchen_1", LoadSceneMode::Single);
    const RoomStyle& room = RoomStyle::Kitchen();
    MakeCamera(RoomKit::CameraPosition(room), RoomKit::CameraTarget(room), 60.0f);
    engine->RunFrames(30);
    std::vector<Character*> people = Engine::FindObjectsOfType<Character>();
    if (people.empty()) return;
    Character* c = people.front();
    c->Play();
    engine->RunFrames(2);
    Explosive::Blast(c->transform().Position() + Vector3{0.5f, 0.2f, 0.4f}, 12.0f, 240.0f, 3.5f);
    engine->RunFrames(14);
    Shoot(dir / "characters_blast.png", options);
}

// A person knocked over by a hit (the blast above leaves nobody standing: it hits every bone),
// then getting up after the wait: 0.5 s, getupDelay, then the clip.
void GetUp(const fs::path& dir, Window& window, const Options& options) {
    window.Resize(options.width, options.height);
    auto engine = MakeEngine();
    Collection();
    SceneManager::LoadSceneNow("Kitchen_1", LoadSceneMode::Single);
    const RoomStyle& room = RoomStyle::Kitchen();
    MakeCamera(RoomKit::CameraPosition(room), RoomKit::CameraTarget(room), 60.0f);
    engine->RunFrames(30);
    std::vector<Character*> people = Engine::FindObjectsOfType<Character>();
    if (people.empty()) return;
    Character* c = people.front();
    c->Play();
    engine->RunFrames(2);
    c->TakeDamage(60.0f, {1.5f, -2.0f, 4.0f});
    engine->RunSeconds(1.0f);
    Shoot(dir / "characters_getup_1.png", options);
    engine->RunSeconds(c->getupDelay - 0.5f + 0.45f);
    Shoot(dir / "characters_getup_2.png", options);
    engine->RunSeconds(0.6f);
    Shoot(dir / "characters_getup_3.png", options);
    engine->RunSeconds(1.2f);
    Shoot(dir / "characters_getup_4.png", options);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: character_shots DIR [--size WxH] [--compare-skinning]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    Options options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--compare-skinning") {
            options.compareSkinning = true;
        } else if (arg == "--size" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2 &&
                   options.width > 0 && options.height > 0) {
            ++i;
        } else {
            std::fprintf(stderr, "character_shots: unknown or malformed option '%s'\n", argv[i]);
            return 2;
        }
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    WindowConfig wc;
    wc.width = 540;
    wc.height = 960;
    wc.headless = true;
    wc.samples = 4;
    Window window(wc);
    if (!window.IsOpen()) {
        std::fprintf(stderr, "no offscreen GL context\n");
        return 1;
    }
    Sheet(dir, window, options);
    Rooms(dir, window, options);
    BlastAndGetUp(dir, window, options);
    GetUp(dir, window, options);
    return 0;
}
