/*
 * Drives the real game to chosen moments and saves a picture of each for people to look at; the
 * checks only make sure that the moment was reached. SetUp opens the window, which supplies the GL
 * context, StartGame brings up engine, renderer and first level as far as the title, and Shot
 * draws and saves the current state. PropInView finds something worth throwing at and the pixel to
 * aim for. The line-up test skips the game and photographs the throwables in a bare engine.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "content/src/main/GameContent.h"
#include "content/src/main/MainScene.h"
#include "content/src/throwables/ThrowableCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIEventSystem.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/Autoplayer.h"
#include "game/throwing/Explosive.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"
#include "sdk/pellmark/CrossPromoManager.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "tests/support/TestFolder.h"

namespace {

// The real game (main scene, throwing rig, the first level of the content folder) drawn in a
// 540 x 960 headless window; the frames are written under <test binary dir>/throwing_screenshots.
class ThrowingScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "data");
        // Has to be on disk before StartGame creates an engine with this folder as its data
        // folder.
        std::ofstream(root / "data/ads.json") << R"({"fillRate": 1, "loadDelay": 0.5})";
        WindowConfig wc;
        wc.width = 540;
        wc.height = 960;
        wc.headless = true;
        window = std::make_unique<Window>(wc);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // context.
        ASSERT_TRUE(window->IsOpen()) << "no headless GL context";
        shots = std::filesystem::path(RUBBLE_TEST_BINARY_DIR) / "throwing_screenshots";
        std::filesystem::create_directories(shots);
    }
    // Explicit because automatic destruction, in reverse order of declaration, would take the
    // renderer before the engine. The window goes last, as the others may still need its GL
    // context.
    void TearDown() override {
        engine.reset();
        renderer.reset();
        window.reset();
    }
    void StartGame() {
        EngineConfig cfg;
        cfg.fixedFrameTime = 1.0f / 60.0f;
        cfg.headless = true;
        cfg.seed = 11;
        cfg.contentDir = RUBBLE_CONTENT_DIR;
        cfg.dataDir = (root / "data").string();
        engine = std::make_unique<Engine>(cfg);
        // The first-run tutorial would stand in for the title screen.
        KeyValueStore::Shared().SetInt("TutoDone", 1);
        renderer = std::make_unique<Renderer>();
        GameContent::Register();
        std::shared_ptr<LevelDesign> design = Assets::Get<LevelDesign>("LevelDesign");
        ASSERT_NE(design, nullptr);
        SceneManager::SetBuildList(GameContent::BuildList(*design));
        ASSERT_NE(SceneManager::LoadSceneNow(MainScene::kName, LoadSceneMode::Single), nullptr);
        gm = GameManager::instance();
        lm = LevelManager::instance();
        // Waits for both the level and the title state, for at most 600 frames, which is 10
        // seconds of game time at 60 frames a second.
        for (int i = 0; i < 600 && !(lm->loadedLevel() && gm->state == GameState::Title); ++i)
            engine->Tick();
        ASSERT_NE(lm->loadedLevel(), nullptr);
        if (PellmarkSDK::CrossPromo().IsInterstitialShowing())
            PellmarkSDK::CrossPromo().CloseInterstitial();
        engine->RunSeconds(0.3f);
    }
    // Draws without ticking the engine, so game time stands still and several shots can show the
    // same instant. The name comes without its extension.
    void Shot(const std::string& name) {
        renderer->RenderFrame();
        ASSERT_TRUE(renderer->Screenshot((shots / (name + ".png")).string()));
    }
    enum class Pick { Central, Biggest, Farthest };
    // An intact prop near the middle of the view (or the biggest, or the farthest there), and
    // the pixel that lands a throw on it.
    Breakable* PropInView(Vector2& pixel, Autoplayer& aim, Pick pick = Pick::Central) {
        Camera* cam = Camera::Main();
        Breakable* best = nullptr;
        float bestScore = 1e9f;
        for (const auto& ref : lm->loadedLevel()->props()) {
            Breakable* b = ref.Get();
            if (!b || b->broke()) continue;
            auto* mr = b->gameObject().GetComponent<MeshRenderer>();
            // The middle of the rendered bounds is preferred because an object's origin need not
            // lie at its centre. The position serves only when there is no renderer.
            Vector3 centre = mr ? mr->WorldBounds().center : b->transform().Position();
            Vector3 vp = cam->WorldToViewportPoint(centre);
            // Keeps props more than 2.5 units away, in the middle half of the width and between
            // 0.35 and 0.7 of the height. In the 540 x 960 window that is 135 to 405 by 336 to 672
            // pixels.
            if (vp.z <= 2.5f || vp.x < 0.25f || vp.x > 0.75f || vp.y < 0.35f || vp.y > 0.7f)
                continue;
            Vector2 p;
            // A prop that the aim finds no pixel for is passed over, so the returned pixel always
            // belongs to the returned prop.
            if (!aim.AimPixel(centre, p)) continue;
            Vector3 size = mr ? mr->WorldBounds().Size() : Vector3{};
            // The lowest score wins, so volume and distance are negated: a 1 x 2 x 1 box scores -2
            // and beats a unit cube at -1. For Central, a prop at (0.6, 0.45) scores 0.15. On a
            // tie the earlier prop stays.
            float score = pick == Pick::Biggest    ? -size.x * size.y * size.z
                          : pick == Pick::Farthest ? -vp.z
                                                   : std::abs(vp.x - 0.5f) + std::abs(vp.y - 0.5f);
            if (score < bestScore) {
                bestScore = score;
                best = b;
                pixel = p;
            }
        }
        return best;
    }

    // One folder per test: CTest runs the tests of this suite side by side.
    TestFolder folder{"throwing-shots"};
    // Initialised from folder, so it must stay declared after it.
    std::filesystem::path root = folder.Path();
    std::filesystem::path shots;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
};

TEST_F(ThrowingScreenshotTest, AThrowAShatterAndABlast) {
    StartGame();
    // A failed ASSERT inside StartGame only returns from that method; this stops the test before
    // it uses a game that never started.
    ASSERT_FALSE(HasFatalFailure());
    auto* aim = GameObject::Create("Aim", *SceneManager::GetSceneByName(MainScene::kName))
                    ->AddComponent<Autoplayer>();
    // Disabled so that it does not act in the running game; PropInView needs it only for AimPixel.
    aim->SetEnabled(false);
    Player* player = Player::instance();
    ASSERT_NE(player, nullptr);
    Shot("0_title");

    // A throw in flight, on its way to a prop near the middle.
    gm->Play();
    engine->RunSeconds(0.2f);
    Vector2 pixel;
    Breakable* target = PropInView(pixel, *aim, Pick::Biggest);
    ASSERT_NE(target, nullptr);
    // Taken before the shot, so the same projectile is followed through its flight whatever the
    // player holds next.
    Projectile* thrown = player->currentProjectile();
    const Vector3 from = thrown->transform().Position();
    // The loop below ends once the projectile is 0.3 of this straight distance from its start, for
    // example 1.8 of 6 units, or after 60 frames.
    const float way = Vector3::Distance(from, target->transform().Position());
    player->ShootAt(pixel);
    // Drawn a little under halfway.
    for (int i = 0; i < 60 && Vector3::Distance(from, thrown->transform().Position()) < 0.3f * way;
         ++i)
        engine->Tick();
    // Rules out a picture of a projectile that was never launched or has already been stopped.
    EXPECT_GT(thrown->body()->Velocity().Magnitude(), 10.0f) << "in flight";
    Shot("1_throw_in_flight");

    // The prop shattering: its pieces flying a few frames after the break.
    for (int i = 0; i < 90 && !target->broke(); ++i) engine->Tick();
    // If the throw has not broken the prop within 90 frames, damage of one more than its remaining
    // hit points does, so the picture does not depend on how well the throw landed.
    if (!target->broke()) target->TakeDamage(target->hp() + 1.0f);
    // 14 frames are about 0.23 seconds, time for the pieces to move apart but still be in view.
    engine->RunFrames(14);
    Shot("2_prop_shattering");

    // A blast: a bomb thrown at another prop, drawn just after it goes off.
    engine->RunSeconds(0.3f);
    // The first target is broken by now and PropInView skips broken props, so this is a different
    // one. It also overwrites pixel with the new aim.
    Breakable* second = PropInView(pixel, *aim, Pick::Farthest);
    ASSERT_NE(second, nullptr);
    GameObject* proto =
        Templates::Prototype(ThrowableCatalog::TemplateName(ProjectileTypes::Bomb, 2));
    ASSERT_NE(proto, nullptr);
    player->Reset();
    Projectile* resting = player->currentProjectile();
    // Swap the resting projectile for the bomb, as the explosive phase would bring.
    GameObject* bombObject = GameObject::Instantiate(*proto, player->projectileContainer.Get());
    // The position has to be read before the old projectile is destroyed on the next line.
    bombObject->transform().SetLocalPosition(resting->transform().LocalPosition());
    Object::Destroy(&resting->gameObject());
    auto* bomb = bombObject->GetComponent<Explosive>();
    // 0.15 seconds are 9 frames, well within the 120 that the loop below allows.
    bomb->explosionTimer = 0.15f;
    // The bomb is launched directly and not through ShootAt, so the point to hit is found here, by
    // a ray through the pixel against the player's own target layers.
    Ray ray = Camera::Main()->ScreenPointToRay(pixel);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray.origin, ray.direction, 100.0f, player->targetLayerMask, hit));
    // Moved from the player's container to the level before the launch, so it no longer hangs on
    // the player while it flies.
    bombObject->transform().SetParent(&lm->loadedLevel()->transform(), true);
    bomb->Shoot(hit.point, player->throwForce, player->breakableLayerMask,
                player->characterLayerMask);
    for (int i = 0; i < 120 && bomb->gameObject().ActiveSelf(); ++i) engine->Tick();
    // The bomb's object turning inactive is the sign that it has exploded; the picture would be
    // pointless without it.
    ASSERT_FALSE(bomb->gameObject().ActiveSelf()) << "the bomb went off";
    engine->RunFrames(4);
    Shot("3_explosion");
    // Together with the 4 frames before the last shot this is 0.4 seconds after the blast.
    engine->RunFrames(20);
    Shot("4_explosion_smoke");
}

// In play: the held throwable low at the side, then the biggest prop in view cracked at half of
// its hit points, drawn from the player's spot and close up.
TEST_F(ThrowingScreenshotTest, TheHeldThrowableAndACrackedProp) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    auto* aim = GameObject::Create("Aim", *SceneManager::GetSceneByName(MainScene::kName))
                    ->AddComponent<Autoplayer>();
    aim->SetEnabled(false);
    gm->Play();
    engine->RunSeconds(0.5f);
    Shot("5_held_throwable");

    Vector2 pixel;
    Breakable* prop = PropInView(pixel, *aim, Pick::Biggest);
    ASSERT_NE(prop, nullptr);
    // Takes a little over half: a prop with 100 hit points drops to 45, enough to crack it and not
    // to break it. The two checks below hold it to that.
    prop->TakeDamage(prop->hp() * 0.55f);
    ASSERT_TRUE(prop->cracked());
    ASSERT_FALSE(prop->broke());
    engine->RunFrames(2);
    Shot("6_cracked_prop");
    // Close up: the camera in front of the prop at twice its size, looking at it.
    Camera* cam = Camera::Main();
    auto* mr = prop->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    const Bounds bounds = mr->WorldBounds();
    const Vector3 eye = cam->transform().Position();
    Vector3 toward = bounds.center - eye;
    // Flattened so that the camera backs away level with the ground, whatever the height
    // difference between eye and prop.
    toward.y = 0.0f;
    // The diagonal of the bounds, so that long and flat props fit the frame too.
    const float size = bounds.Size().Magnitude();
    // Back by 1.3 diagonals and up by 0.35: for a diagonal of 1 the camera ends up about 1.35 from
    // the centre.
    cam->transform().SetPosition(bounds.center - toward.Normalized() * (1.3f * size) +
                                 Vector3(0, 0.35f * size, 0));
    cam->transform().LookAt(bounds.center);
    // No frame runs between moving the camera and this shot, so the game cannot put the camera
    // back first.
    Shot("7_cracked_prop_close");
}

// Every throwable at its three tiers, side by side on a plain floor, four kinds per picture.
TEST_F(ThrowingScreenshotTest, TheThrowablesLineUp) {
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    cfg.contentDir = (root / "content").string();
    cfg.dataDir = (root / "data").string();
    engine = std::make_unique<Engine>(cfg);
    renderer = std::make_unique<Renderer>();
    ThrowableCatalog::RegisterAssets();
    // Nothing is placed in this test's content folder, so the skins shown below come from this
    // call.
    ThrowableCatalog::RegisterTemplates();
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 1.1f, -3.4f});
    cam->transform().SetEulerAngles({14.0f, 0.0f, 0.0f});
    cam->AddComponent<Camera>()->backgroundColor = Color::FromHex("#F6E7D2");
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    sun->AddComponent<Light>();
    const auto& kinds = ThrowableCatalog::Kinds();
    // Four kinds to a page: 45 kinds fill lineup_0 to lineup_10 and leave one for lineup_11.
    for (size_t page = 0; page * 4 < kinds.size(); ++page) {
        std::vector<GameObject*> shown;
        for (size_t row = 0; row < 4 && page * 4 + row < kinds.size(); ++row)
            for (int tier = 0; tier < ThrowableCatalog::kTiers; ++tier) {
                // Skins carry no Projectile, so they can be set out for show without any throwing
                // behaviour.
                GameObject* skin = Templates::Prototype(
                    ThrowableCatalog::SkinTemplateName(kinds[page * 4 + row].type, tier));
                ASSERT_NE(skin, nullptr);
                GameObject* go = GameObject::Instantiate(*skin);
                // Tiers run from left to right at x = -0.6, 0 and 0.6, and kinds from top to
                // bottom at y = 1.75, 1.13, 0.51 and -0.11.
                go->transform().SetPosition({-0.6f + 0.6f * static_cast<float>(tier),
                                             1.75f - 0.62f * static_cast<float>(row), 0.0f});
                go->transform().SetEulerAngles({-15.0f, 35.0f, 0.0f});
                shown.push_back(go);
            }
        engine->RunFrames(1);
        Shot("lineup_" + std::to_string(page));
        for (GameObject* go : shown) Object::Destroy(go);
        // Lets the destruction take effect, so this page's throwables are gone before the next
        // page is drawn.
        engine->RunFrames(1);
    }
}

}  // namespace
