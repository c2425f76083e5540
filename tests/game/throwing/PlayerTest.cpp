/*
 * Checks the thrower on its own, mostly by calling the player directly instead of sending pointer
 * events. One group follows a projectile from resting in the player's container, through the throw
 * that hands it to the level, to the next one after the interval. Another follows the yaw, which
 * moves over time towards an angle set by a drag or by the joystick. The rest covers which kinds
 * come up: explosives late in a level, and new kinds after an unlock. Each test calls Start first,
 * because the rig's objects are read from there on.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"
#include "game/throwing/ProjectileManager.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

using PlayerTest = ThrowingFixture;

TEST_F(PlayerTest, ATapThrowsTheRestingProjectileAndTheNextIsReadyAfterTheInterval) {
    Start();
    gm->Play();
    Player* p = rig.player;
    ASSERT_TRUE(p->canShoot());
    Projectile* first = p->currentProjectile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->transform().Parent()->gameObject(), &p->projectileContainer->gameObject());

    // ShootAt takes a screen pixel, so the crate's world position is projected through the camera
    // first.
    p->ShootAt(PixelOf(Crates()[0]->transform().Position()));
    EXPECT_FALSE(p->canShoot());
    EXPECT_EQ(lm->thrownProjectiles(), 1);
    EXPECT_EQ(p->currentProjectile(), first) << "the thrown one stays current during the interval";
    EXPECT_EQ(first->transform().Parent(), &lm->loadedLevel()->transform())
        << "it belongs to the level now";

    // Taps during the interval throw nothing and count nothing.
    Frames(5);
    p->ShootAt(PixelOf(Crates()[0]->transform().Position()));
    EXPECT_EQ(lm->thrownProjectiles(), 1);
    EXPECT_EQ(p->currentProjectile(), first);

    // The full interval is waited on top of the five frames above, so the time since the throw is
    // surely past it.
    Seconds(p->shootInterval);
    EXPECT_TRUE(p->canShoot());
    EXPECT_NE(p->currentProjectile(), first);
}

TEST_F(PlayerTest, ATapAtEmptySkyThrowsNothingAndTheProjectileStaysReady) {
    Start();
    gm->Play();
    Player* p = rig.player;
    Projectile* resting = p->currentProjectile();
    // Straight up from the eye: no room above within 100 m.
    p->ShootAt(PixelOf(camera->transform().Position() + Vector3{0.0f, 50.0f, 10.0f}));
    EXPECT_TRUE(p->canShoot());
    EXPECT_EQ(p->currentProjectile(), resting);
    EXPECT_EQ(lm->thrownProjectiles(), 0);
    EXPECT_TRUE(resting->body()->IsKinematic());
}

TEST_F(PlayerTest, FromThreeQuartersOfTheLevelInPlayOnlyExplosivesComeUp) {
    // Eight crates, all of them needed: 6 breaks make 0.75, 5 make 0.625.
    std::vector<CratePlacement> many;
    // The crates stand 0.9 apart in one row, from x = -3.0 to x = 3.3.
    for (int i = 0; i < 8; ++i) many.push_back({{-3.0f + 0.9f * i, 0.25f, 8.0f}});
    UseCrates(many, 100.0f);
    Start();
    ProjectileManager* pm = rig.collection;
    ASSERT_FALSE(pm->explosives.empty());
    auto isExplosive = [pm](Projectile* p) {
        for (ProjectileTypes k : pm->explosives)
            if (p->projectileType == k) return true;
        return false;
    };
    Player* player = rig.player;
    ASSERT_FALSE(player->explosiveTemplates.empty());
    // The full list must hold at least one kind that does not explode. Otherwise the cases that
    // expect a mixed draw could not pass.
    ASSERT_LT(player->explosiveTemplates.size(), player->projectileTemplates.size());
    struct Case {
        int broken;
        bool inGame;
        bool onlyExplosive;
    };
    // Below 0.75, or outside play, the full list comes up (which holds non-explosives).
    for (Case c : {Case{5, true, false}, Case{6, true, true}, Case{6, false, false}}) {
        SCOPED_TRACE(c.broken);
        gm->Play();
        BreakProps(c.broken);
        // The state is assigned directly, so the six breaks stay counted and the game state is the
        // one thing that differs from the case before.
        if (!c.inGame) gm->state = GameState::Title;
        int explosive = 0;
        const int draws = 40;
        for (int i = 0; i < draws; ++i) {
            // Each Reset brings up a new projectile, which makes it a cheap way to draw many times
            // without throwing.
            player->Reset();
            explosive += isExplosive(player->currentProjectile()) ? 1 : 0;
        }
        if (c.onlyExplosive)
            EXPECT_EQ(explosive, draws);
        else
            EXPECT_LT(explosive, draws);
        // Finishes this case's level, so the next case can call Play and break its own number of
        // props.
        CompleteAndContinue();
    }
}

TEST_F(PlayerTest, TheYawIsReadSignedAndClampedToTheMaximum) {
    Start();
    Player* p = rig.player;
    p->maxHorizontalAngle = 30.0f;
    struct Case {
        float yaw, expected;
    };
    // Angles above 180 are read as negative before the clamp: 350 becomes -10 and stays, 320
    // becomes -40 and stops at -30, 200 becomes -160 and also stops at -30. Clamping first would
    // turn 350 into +30.
    for (Case c : {Case{350.0f, -10.0f}, Case{40.0f, 30.0f}, Case{320.0f, -30.0f},
                   Case{15.0f, 15.0f}, Case{200.0f, -30.0f}}) {
        SCOPED_TRACE(c.yaw);
        p->transform().SetRotation(Quaternion::Euler(0.0f, c.yaw, 0.0f));
        Frames(1);
        EXPECT_NEAR(p->Yaw(), c.expected, 1e-3f);
    }
}

TEST_F(PlayerTest, ADragStepOfOneHundredthOfTheScreenTurnsSevenAndAHalfDegreesInHalfASecond) {
    Start();
    Player* p = rig.player;
    p->SetRotation(0.01f);
    // The target angle is set at once, 0.01 times 750 degrees, while the yaw below takes time to
    // reach it.
    EXPECT_FLOAT_EQ(p->horizontalAngle(), 7.5f);
    EXPECT_FALSE(p->joystickRotation());
    Seconds(0.25f);
    EXPECT_GT(p->Yaw(), 0.5f);
    EXPECT_LT(p->Yaw(), 7.4f) << "still on its way";
    // Together with the 0.25 s above this makes 0.55 s, just past the half second that the turn
    // takes.
    Seconds(0.3f);
    EXPECT_NEAR(p->Yaw(), 7.5f, 1e-2f);
    // The turn is mirrored on the joystick and recorded for the analytics figure.
    EXPECT_NEAR(rig.joystick->Input().x, 7.5f / p->maxHorizontalAngle, 1e-3f);
    // The recorded figure is the turn plus 60, here 67.5.
    EXPECT_NEAR(lm->maxFOV(), 7.5f + 60.0f, 1e-2f);
    // A drag beyond the limit stops at it.
    p->SetRotation(0.1f);
    // A step of 0.1 would be 75 degrees, which is past the limit.
    Seconds(0.6f);
    EXPECT_NEAR(p->Yaw(), p->maxHorizontalAngle, 1e-3f);
}

TEST_F(PlayerTest, TheJoystickTurnClosesOnItsAngleAndReportsNoYaw) {
    Start();
    Player* p = rig.player;
    p->SetJoystickRotation(1.0f);
    EXPECT_TRUE(p->joystickRotation());
    EXPECT_FLOAT_EQ(p->horizontalJoystickAngle(), p->maxHorizontalAngle);
    Seconds(0.2f);
    const float partway = p->Yaw();
    EXPECT_GT(partway, 5.0f);
    // Being well short of the limit after 0.2 s shows that the yaw closes in gradually and does
    // not jump.
    EXPECT_LT(partway, p->maxHorizontalAngle - 1.0f);
    Seconds(2.0f);
    EXPECT_NEAR(p->Yaw(), p->maxHorizontalAngle, 0.05f);
    // A drag would have recorded its angle here; the joystick leaves the figure at zero.
    EXPECT_FLOAT_EQ(lm->maxFOV(), 0.0f);
}

TEST_F(PlayerTest, AResetDuringTheIntervalDestroysTheThrowAndReadiesANewOneAtOnce) {
    Start();
    gm->Play();
    Player* p = rig.player;
    // Turns the aim away from the centre, towards 15 degrees, so that the yaw of 0 after the reset
    // means something.
    p->SetRotation(0.02f);
    Frames(3);
    p->ShootAt(PixelOf(Crates()[0]->transform().Position()));
    // A Ref turns false once its object is destroyed, which a plain pointer could not show. It is
    // taken while the thrown projectile is still the current one.
    Ref<Projectile> thrown = p->currentProjectile();
    ASSERT_FALSE(p->canShoot());
    p->Reset();
    EXPECT_TRUE(p->canShoot()) << "ready at once";
    Projectile* fresh = p->currentProjectile();
    EXPECT_NE(fresh, thrown.Get());
    EXPECT_NEAR(p->Yaw(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p->horizontalAngle(), 0.0f);
    // The destroyed object is checked after a frame has passed, not right after Reset.
    Frames(1);
    EXPECT_FALSE(thrown) << "the thrown projectile is destroyed";
    // The stopped interval spawns nothing more.
    Seconds(p->shootInterval + 0.1f);
    // Had the old interval gone on running, it would have replaced the fresh projectile by now.
    EXPECT_EQ(p->currentProjectile(), fresh);
}

TEST_F(PlayerTest, AnUnlockPutsTheNewKindIntoPlayFromTheNextSpawn) {
    Start();
    Player* p = rig.player;
    const size_t before = p->projectileTemplates.size();
    lm->AddCoins(10000);
    Projectile* anvil = rig.collection->UnlockProjectile(ProjectileTypes::Anvil, false);
    ASSERT_NE(anvil, nullptr);
    ASSERT_EQ(p->projectileTemplates.size(), before + 1);
    EXPECT_EQ(p->projectileTemplates.back().Get(), anvil);
    bool drawn = false;
    // A single draw may bring up another kind, so the loop resets up to 60 times and stops at the
    // first anvil.
    for (int i = 0; i < 60 && !drawn; ++i) {
        p->Reset();
        drawn = p->currentProjectile()->projectileType == ProjectileTypes::Anvil;
    }
    EXPECT_TRUE(drawn);
}

}  // namespace
