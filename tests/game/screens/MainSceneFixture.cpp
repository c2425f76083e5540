/*
 * Runs the main scene over small rooms built in code, inside a headless engine. SetUp fills a
 * content folder and a data folder and makes the engine on them; a test may then change files or
 * open a window before it calls Load, or Start, which also runs frames up to the title. Load fills
 * gm, lm and ui, and the helpers that play or inspect the game use them unchecked, so they need a
 * Load that succeeded. RunUntil and BreakUntilComplete move game time forward, while Draw renders
 * the state as it stands.
 */
#include "tests/game/screens/MainSceneFixture.h"

#include <fstream>

#include "content/src/main/GameContent.h"
#include "content/src/main/MainScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableParent.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"

namespace {

// Replaces the whole file if it exists. The stream is a temporary, so the text is flushed and the
// file closed before the call returns and the engine can read it.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The colour is set on the mesh builder by the caller, so the material stays white.
void Solid(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh,
           const Vector3& at) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(Material::WithColor(Color::White()));
}

// A living-room box with a row of props on the floor in front of the player's spot.
void BuildLevel(Scene& scene, const std::string& name, int props, float hitpoints) {
    GameObject* root = GameObject::Create(name, scene);
    root->SetTag("Level");
    root->AddComponent<Level>()->breakPercentage = 75.0f;
    MeshBuilder floor;
    floor.SetColor(Color::FromHex("#B5835A")).Plane({9, 12}, 9, 12);
    Solid("Floor", root->transform(), floor.Build(), {0, 0, 5});
    MeshBuilder back;
    back.SetColor(Color::FromHex("#F6E7D2")).Box({9, 4, 0.2f});
    Solid("Back Wall", root->transform(), back.Build(), {0, 2, 9});
    MeshBuilder side;
    side.SetColor(Color::FromHex("#EBD9C0")).Box({0.2f, 4, 12});
    Solid("Left Wall", root->transform(), side.Build(), {-4.5f, 2, 5});
    // Both side walls come from one builder. They stand at x = -4.5 and 4.5, half the floor's
    // width of 9 on each side.
    Solid("Right Wall", root->transform(), side.Build(), {4.5f, 2, 5});
    GameObject* group = GameObject::Create("Props", &root->transform());
    group->AddComponent<BreakableParent>();
    const Color accents[] = {Color::FromHex("#E4572E"), Color::FromHex("#29335C"),
                             Color::FromHex("#F3A712"), Color::FromHex("#669BBC")};
    for (int i = 0; i < props; ++i) {
        MeshBuilder b;
        // Colours repeat every four props and heights every three (0.6, 0.75, 0.9).
        b.SetColor(accents[i % 4])
            .ChamferBox({0.7f, 0.6f + 0.15f * static_cast<float>(i % 3), 0.7f}, 0.08f);
        // Four columns from x = -2.6 to 2.6, with a new row 1.8 further back after every fourth
        // prop. Prop 5 is in column 1 of row 1: x = -2.6 + 5.2 / 3, about -0.87, and z = 6.3. The
        // third row is at z = 8.1, so more than twelve props would reach past the back wall at z =
        // 9.
        float x = -2.6f + 5.2f * static_cast<float>(i % 4) / 3.0f;
        float z = 4.5f + 1.8f * static_cast<float>(i / 4);
        GameObject* p = GameObject::Create("Prop" + std::to_string(i), &group->transform());
        p->transform().SetPosition({x, 0.4f, z});
        auto* r = p->AddComponent<MeshRenderer>();
        r->SetMesh(b.Build());
        r->SetSharedMaterial(Material::WithColor(Color::White()));
        // Hit points also drive the reward the tests expect: 2 coins for a prop of 12, 10 coins
        // for one of 60.
        p->AddComponent<Breakable>()->hitpoints = hitpoints;
    }
}

}  // namespace

void MainSceneTest::SetUp() {
    // Emptied here too: a test may start over with TearDown and SetUp.
    std::filesystem::remove_all(root);
    // Each level named here also needs a builder and a place in the build list, both given in
    // Load.
    Write(root / "content/data/LevelDesign.json",
          R"({"longLevels": ["T1", "T2", "T3"], "shortLevels": ["T1"], "bonusLevels": ["TB1"],
              "longLevelNames": ["T1", "T2", "T3"], "shortLevelNames": ["T1"], "bonusLevelNames": ["TB1"]})");
    // The game's own main scene file, which a test may change before Load.
    std::filesystem::create_directories(MainFile().parent_path());
    // Without options copy_file fails when the target exists, so it relies on the folder having
    // just been emptied.
    std::filesystem::copy_file(std::filesystem::path(RUBBLE_CONTENT_DIR) / MainScene::kFile,
                               MainFile());
    Write(root / "content/settings/BuildHelpersSetting.json",
          R"({"platform": "Android", "buildType": "Development"})");
    // Ads fill at once and nothing waits on a page, so the flow runs in a few seconds.
    Write(root / "data/ads.json", R"({"fillRate": 1, "loadDelay": 0.5})");
    MakeEngine(3, (root / "content").string());
    // The first-run tutorial (the throwing rig's) would stand in for the title screen.
    KeyValueStore::Shared().SetInt("TutoDone", 1);
}

void MainSceneTest::MakeEngine(uint32_t seed, const std::string& contentDir) {
    // The old engine goes first; assigning the new one directly would construct it while the old
    // one was still alive.
    engine.reset();
    EngineConfig cfg;
    // RunUntil turns seconds into frames at 60 a second, so the two must change together.
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    cfg.seed = seed;
    cfg.contentDir = contentDir;
    cfg.dataDir = (root / "data").string();
    engine = std::make_unique<Engine>(cfg);
}

std::filesystem::path MainSceneTest::MainFile() const {
    return root / "content" / MainScene::kFile;
}

void MainSceneTest::TearDown() {
    // The window goes last because it holds the GL context the renderer was made on.
    engine.reset();
    renderer.reset();
    window.reset();
}

void MainSceneTest::OpenWindow() {
    WindowConfig wc;
    wc.width = 540;
    wc.height = 960;
    wc.headless = true;
    window = std::make_unique<Window>(wc);
    // A failed ASSERT leaves only this function, so callers check HasFatalFailure before they go
    // on.
    ASSERT_TRUE(window->IsOpen()) << "no headless GL context";
}

void MainSceneTest::Load() {
    // Made only if OpenWindow came before, which is why Draw depends on that order.
    if (window) renderer = std::make_unique<Renderer>();
    // The builders are kept by SceneManager and may run later, so they capture copies and not the
    // fixture. Changes to propsPerLevel or propHitpoints therefore count only when made before
    // Load.
    int props = propsPerLevel;
    float hp = propHitpoints;
    for (const char* name : {"T1", "T2", "T3", "TB1"})
        SceneManager::RegisterBuilder(
            name, [name, props, hp](Scene& s) { BuildLevel(s, name, props, hp); });
    GameContent::Register();
    SceneManager::SetBuildList({"Main", "T1", "T2", "T3", "TB1"});
    ASSERT_NE(SceneManager::LoadSceneNow("Main", LoadSceneMode::Single), nullptr);
    gm = GameManager::instance();
    lm = LevelManager::instance();
    ui = UIManager::instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(lm, nullptr);
    ASSERT_NE(ui, nullptr);
}

void MainSceneTest::Start() {
    Load();
    // Without this, AtTitle could use a null lm after a failed Load.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([this] { return AtTitle(); }, 5.0f)) << "the first level did not load";
}

bool MainSceneTest::RunUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is tested before each tick, so one that already holds costs no frame, and once
    // more after the last tick. Five seconds give at most 300 ticks; a part of a frame is dropped.
    for (int frames = static_cast<int>(seconds * 60.0f); frames > 0; --frames) {
        if (condition()) return true;
        engine->Tick();
    }
    return condition();
}

void MainSceneTest::BreakUntilComplete() {
    Level* level = lm->loadedLevel();
    ASSERT_NE(level, nullptr);
    for (const auto& p : level->props()) {
        // Props break only during play, so call gm->Play() first. The state is read again for each
        // prop because breaking one may complete the level.
        if (gm->state != GameState::InGame) break;
        Breakable* b = p.Get();
        if (!b || b->broke()) continue;
        // At 12 hit points the first hit deals 7.2, which must leave the prop alive, as b is used
        // again two frames later. The second deals what is left plus 1, enough to break it.
        b->TakeDamage(b->maxHP() * 0.6f);
        engine->RunFrames(2);
        b->TakeDamage(b->hp() + 1.0f);
        engine->RunFrames(2);
    }
}

bool MainSceneTest::AtTitle() const {
    if (!lm->loadedLevel() || gm->state != GameState::Title) return false;
    Image* black = ui->blackScreen.Get();
    // A black screen that no longer exists counts as a finished transition.
    return !black || !black->gameObject().ActiveSelf();
}

std::string MainSceneTest::LoadedLevelName() const {
    Level* l = lm->loadedLevel();
    return l ? l->gameObject().GetScene()->Name() : "";
}

Button* MainSceneTest::FindButton(const std::string& name) {
    // Hidden screens' buttons must be found too, hence the true. If two buttons share a name, the
    // first one found is returned.
    for (Button* b : Engine::FindObjectsOfType<Button>(true))
        if (b->gameObject().Name() == name) return b;
    return nullptr;
}

void MainSceneTest::Draw(const std::string& file) {
    ASSERT_TRUE(renderer) << "OpenWindow first";
    // No tick happens here, so run the frames a fade or tween needs before drawing.
    renderer->RenderFrame();
    ASSERT_TRUE(renderer->Screenshot(std::string(RUBBLE_TEST_BINARY_DIR) + "/" + file));
}

void MainSceneTest::WriteData(const std::string& name, const std::string& text) const {
    // A file from SetUp is replaced, not merged: new text for ads.json also drops the fillRate and
    // loadDelay written there.
    Write(root / "data" / name, text);
}
