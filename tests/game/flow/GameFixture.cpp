/*
 * Runs a real engine without a display and assembles the game from code: level scenes, a design
 * that lists them, and a main scene with the managers. SetUp makes only the engine, so a test can
 * still change the fixture's fields; StartGame then turns those fields into stored values, scene
 * builders and live managers. The remaining helpers act on the manager pointers that StartGame
 * sets, or read the analytics session back.
 */
#include "tests/game/flow/GameFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyValueStore.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableParent.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"
#include "sdk/analytics/AnalyticsEvent.h"
#include "sdk/analytics/AnalyticsService.h"
#include "toolkit/core/Toolkit.h"

void GameFixture::SetUp() {
    std::filesystem::create_directories(dataDir / "content");
    EngineConfig cfg;
    // A fixed step and a fixed seed make runs repeatable: 60 frames are one game second, whatever
    // the real time taken.
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    cfg.seed = 7;
    cfg.contentDir = (dataDir / "content").string();
    cfg.dataDir = (dataDir / "data").string();
    // The engine owns the store, the assets, the data folder choice and the generator; the
    // toolkit's and the game's statics reset when the game starts (Toolkit::Startup).
    engine = std::make_unique<Engine>(cfg);
}

void GameFixture::TearDown() {
    // The managers live in the engine's scenes, so gm, lm and ui must not be used after this.
    engine.reset();
}

void GameFixture::AddLevel(const std::string& name, std::vector<TestProp> props,
                           float breakPercentage) {
    // The builder runs when the scene is loaded, possibly more than once and long after this call,
    // so it captures copies.
    SceneManager::RegisterBuilder(name, [name, props, breakPercentage](Scene& scene) {
        GameObject* root = GameObject::Create(name, scene);
        root->SetTag("Level");
        root->AddComponent<Level>()->breakPercentage = breakPercentage;
        GameObject* group = GameObject::Create("Group", &root->transform());
        group->AddComponent<BreakableParent>();
        for (size_t i = 0; i < props.size(); ++i) {
            GameObject* p = GameObject::Create("Prop" + std::to_string(i), &group->transform());
            auto* b = p->AddComponent<Breakable>();
            b->hitpoints = props[i].hitpoints;
            b->important = props[i].important;
        }
    });
}

void GameFixture::StartGame() {
    KeyValueStore& store = KeyValueStore::Shared();
    // Stored before the managers exist, because they read their progress at start-up.
    for (const auto& [k, v] : presetStore) store.SetInt(k, v);
    // A level the test registered itself is kept. Others get four default props, of which 75 %, so
    // three, complete the level.
    for (const std::string& n : longLevels)
        if (!SceneManager::Exists(n)) AddLevel(n, std::vector<TestProp>(4));
    for (const std::string& n : shortLevels)
        if (!SceneManager::Exists(n)) AddLevel(n, std::vector<TestProp>(4));
    for (const std::string& n : bonusLevels)
        if (!SceneManager::Exists(n)) AddLevel(n, std::vector<TestProp>(4));
    std::vector<std::string> build{"Main"};
    for (auto* list : {&longLevels, &shortLevels, &bonusLevels})
        build.insert(build.end(), list->begin(), list->end());
    SceneManager::SetBuildList(build);

    // The lists must be filled before PopulateLevelNames, which works from them.
    design = std::make_shared<LevelDesign>();
    design->longLevels = longLevels;
    design->shortLevels = shortLevels;
    design->bonusLevels = bonusLevels;
    design->PopulateLevelNames();
    // Resets the game's statics, so it has to come before the managers are created.
    PellmarkTools::Toolkit::Startup();
    // Local copies let the builder hold the design and the interval without depending on the
    // fixture object.
    auto designRef = design;
    int interval = bonusInterval;
    SceneManager::RegisterBuilder("Main", [designRef, interval](Scene& scene) {
        GameObject* managers = GameObject::Create("Managers", scene);
        managers->AddComponent<GameManager>();
        auto* levels = managers->AddComponent<LevelManager>();
        levels->levelDesign = designRef;
        levels->bonusLevelInterval = interval;
        managers->AddComponent<UIManager>();
    });
    SceneManager::LoadSceneNow("Main", LoadSceneMode::Single);
    gm = GameManager::instance();
    lm = LevelManager::instance();
    ui = UIManager::instance();
    // A failed ASSERT returns from StartGame only; the calling test goes on unless it checks
    // HasFatalFailure.
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(lm, nullptr);
    Frames(3);
}

void GameFixture::PlayLevel() {
    gm->Play();
}

void GameFixture::CompleteAndContinue() {
    // Lets a test call this straight from the title as well as in the middle of a level.
    if (gm->state != GameState::InGame) gm->Play();
    lm->CompleteCurrentLevel();
    gm->Reset();
    // The black screen, the unload and the next load.
    Seconds(1.0f);
}

void GameFixture::BreakProps(int n) {
    Level* level = lm->loadedLevel();
    ASSERT_NE(level, nullptr);
    int done = 0;
    for (const auto& p : level->props()) {
        if (done == n) break;
        // Broken props are skipped and not counted, so successive calls carry on where the last
        // one stopped. If fewer than n are left, it breaks those without failing.
        if (Breakable* b = p.Get(); b && !b->broke()) {
            b->Break();
            ++done;
        }
    }
}

std::vector<AnalyticsEvent> GameFixture::Events(const std::string& name) const {
    // Copies in recording order, so index 0 is the earliest event of that name in the session.
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : AnalyticsService::Instance().SessionEvents())
        if (e.name == name) out.push_back(e);
    return out;
}

std::vector<std::string> GameFixture::EventNames() const {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : AnalyticsService::Instance().SessionEvents())
        out.push_back(e.name);
    return out;
}

std::string GameFixture::LoadedLevelName() const {
    Level* l = lm ? lm->loadedLevel() : nullptr;
    return l ? l->gameObject().GetScene()->Name() : "";
}
