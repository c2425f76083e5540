#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/Autoplayer.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

using AutoplayerTest = ThrowingFixture;

TEST_F(AutoplayerTest, ItPlaysLevelsThroughTheGamesOwnInputAndReportsEach) {
    // Six fragile crates spread across the room; four breaks complete a level.
    std::vector<CratePlacement> fragile;
    const Vector3 spots[] = {{-2.5f, 0.25f, 6.0f}, {-0.8f, 0.25f, 5.0f}, {0.9f, 0.25f, 7.0f},
                             {2.4f, 0.25f, 5.5f},  {-1.5f, 0.25f, 9.0f}, {1.6f, 0.25f, 9.5f}};
    for (const Vector3& p : spots) fragile.push_back({p, 6.0f});
    UseCrates(fragile, 60.0f);
    Start();
    auto* bot = GameObject::Create("Autoplayer", *SceneManager::GetSceneByName("Main"))->AddComponent<Autoplayer>();
    bot->levelsToPlay = 2;
    int reported = 0;
    bot->onLevelReport.Subscribe([&reported](const Autoplayer::LevelReport&) { ++reported; });
    const float limit = Time::time() + 200.0f;
    while (!bot->finished() && Time::time() < limit) Frames(30);
    ASSERT_TRUE(bot->finished());
    ASSERT_EQ(bot->reports().size(), 2u);
    EXPECT_EQ(reported, 2);
    for (size_t i = 0; i < 2; ++i) {
        const Autoplayer::LevelReport& r = bot->reports()[i];
        SCOPED_TRACE(Autoplayer::Format(r));
        EXPECT_EQ(r.number, static_cast<int>(i) + 1);
        EXPECT_FALSE(r.timedOut);
        EXPECT_FALSE(r.bonus);
        EXPECT_GE(r.throws, 2);
        EXPECT_LE(r.misses, r.throws);
        EXPECT_GT(r.seconds, 0.0f);
        EXPECT_EQ(r.coins, 6) << "one coin a crate";
    }
    EXPECT_EQ(lm->eventLevel(), 3);
    EXPECT_EQ(lm->coins, 12);
    // It leaves the second level's end screen too, and then stops acting.
    Seconds(5.0f);
    EXPECT_EQ(gm->state, GameState::Title);
    EXPECT_EQ(lm->thrownProjectiles(), 0);
}

TEST_F(AutoplayerTest, TheAimedPixelLandsTheThrowOnTheTarget) {
    UseCrates({{{1.2f, 0.25f, 8.0f}, 2.0f}, {{-5.0f, 0.25f, 12.0f}}});
    Start();
    gm->Play();
    auto* bot = GameObject::Create("Autoplayer", *SceneManager::GetSceneByName("Main"))->AddComponent<Autoplayer>();
    bot->levelsToPlay = 0;
    bot->SetEnabled(false);
    Breakable* crate = Crates()[0];
    { Vector3 c = crate->transform().Position(); printf("DBG crate %.2f %.2f %.2f layer=%d n=%zu\n", c.x, c.y, c.z, crate->gameObject().Layer(), Physics::OverlapSphere(c, 0.1f).size());
      printf("DBG ignore %d\n", Physics::GetIgnoreLayerCollision(0, 8)); }
    Vector2 pixel;
    ASSERT_TRUE(bot->AimPixel({1.2f, 0.25f, 8.0f}, pixel));
    TapAt(pixel);
    Frames(1);
    Projectile* p = rig.player->currentProjectile();
    printf("DBG kind %s\n", p->gameObject().Name().c_str());
    for (int i = 0; i < 40; ++i) { Frames(1); Vector3 q = p->transform().Position(); printf("DBG %d %.2f %.2f %.2f col=%d hp=%.2f broke=%d\n", i, q.x, q.y, q.z, p->collided(), crate->hp(), crate->broke()); }
    Seconds(1.0f);
    EXPECT_TRUE(crate->broke()) << "the throw reached the crate";
    EXPECT_EQ(lm->missedThrows(), 0);
}

}  // namespace
namespace {
TEST_F(AutoplayerTest, DebugHit) {
    const char* env = getenv("DBGX");
    float x = env ? atof(env) : 0.0f;
    const char* envz = getenv("DBGZ");
    float z = envz ? atof(envz) : 6.0f;
    UseCrates({{{x, 0.25f, z}, 2.0f}, {{-5.0f, 0.25f, 12.0f}}});
    Start();
    gm->Play();
    Breakable* crate = Crates()[0];
    rig.player->ShootAt(PixelOf(crate->transform().Position()));
    Projectile* p = rig.player->currentProjectile();
    printf("DBG kind %s layer %d cd=%d\n", p->gameObject().Name().c_str(), p->gameObject().Layer(), (int)p->body()->CollisionDetection());
    for (int i = 0; i < 30; ++i) { Frames(1); Vector3 q = p->transform().Position(); printf("DBG %d %.2f %.2f %.2f col=%d hp=%.1f\n", i, q.x, q.y, q.z, p->collided(), crate->hp()); }
}
}
namespace {
TEST_F(AutoplayerTest, DebugDrop) {
    const char* env = getenv("DBGX");
    float x = env ? atof(env) : 0.0f;
    UseCrates({{{x, 0.25f, 6.0f}, 2.0f}, {{-5.0f, 0.25f, 12.0f}}});
    Start();
    gm->Play();
    Breakable* crate = Crates()[0];
    rig.player->ShootAt(PixelOf(crate->transform().Position()));
    Projectile* p = rig.player->currentProjectile();
    p->transform().SetPosition({x, 1.0f, 6.0f});
    p->body()->SetVelocity({0, 0, 0});
    for (int i = 0; i < 30; ++i) { Frames(1); Vector3 q = p->transform().Position(); printf("DBG %d %.2f %.2f %.2f col=%d hp=%.1f\n", i, q.x, q.y, q.z, p->collided(), crate->hp()); }
}
}
