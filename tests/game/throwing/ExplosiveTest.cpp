/*
 * Covers the two sources of explosions, the thrown bomb with its timer and the crate that blasts
 * when it breaks, and the blast routine itself. Most checks record hit points first, trigger a
 * blast and compare the differences, so the crates' starting values don't matter. Sound and haptic
 * counts show how many blasts took place. Crates are placed before Start, and bombs are spawned
 * once a level is loaded, since they become its children.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/src/throwables/ThrowableCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/Character.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableShatter.h"
#include "game/destruction/SuperBomb.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/Explosive.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

// Copies the values, so a snapshot taken before a blast stays unchanged while the props lose hit
// points.
std::vector<float> Hp(const std::vector<Breakable*>& props) {
    std::vector<float> out;
    for (Breakable* b : props) out.push_back(b->hp());
    return out;
}

class ExplosiveTest : public ThrowingFixture {
protected:
    // Makes a fresh tier-0 bomb from the catalogue's template on each call. It needs a loaded
    // level as parent, so Start must come first.
    Explosive* SpawnBomb() {
        GameObject* proto =
            Templates::Prototype(ThrowableCatalog::TemplateName(ProjectileTypes::Bomb, 0));
        GameObject* go = GameObject::Instantiate(*proto, &lm->loadedLevel()->transform());
        go->transform().SetPosition({0.0f, 1.4f, 1.0f});
        return go->GetComponent<Explosive>();
    }
};

TEST_F(ExplosiveTest, TheBlastComesTimerSecondsAfterTheFirstContactWhereTheBombHasRolledTo) {
    Start();
    gm->Play();
    Explosive* bomb = SpawnBomb();
    bomb->explosionTimer = 2.0f;
    // Low and fast along the floor towards the crates, so it lands and rolls on.
    bomb->Shoot({0.0f, 0.0f, 3.0f}, 10.0f, 1u << kPropsLayer, 0);
    float contactTime = -1.0f;
    Vector3 landed;
    // Contact gets at most 120 frames, or two seconds. If none comes, contactTime stays at -1 and
    // the assertion below stops the test.
    for (int i = 0; i < 120 && contactTime < 0.0f; ++i) {
        Frames(1);
        if (bomb->collided()) {
            contactTime = Time::time();
            landed = bomb->transform().Position();
        }
    }
    ASSERT_GE(contactTime, 0.0f);
    EXPECT_TRUE(bomb->exploded()) << "the countdown starts at the first contact";
    // The effect is fetched before the blast, because afterwards it hangs under the level and no
    // longer under the bomb.
    ParticleSystem* fx = bomb->explosionEffect.Get();
    ASSERT_NE(fx, nullptr);
    Vector3 last;
    // Each pass checks for silence, then stores the position before advancing, so last ends up one
    // frame older than the blast. The millisecond of slack keeps rounding from adding a frame.
    while (Time::time() < contactTime + 2.0f - 1e-3f) {
        ASSERT_EQ(Plays("Explosion"), 0);
        last = bomb->transform().Position();
        Frames(1);
    }
    EXPECT_EQ(Plays("Explosion"), 1);
    // The tolerance is one and a half frames, since both times can only fall on frame boundaries.
    EXPECT_NEAR(Time::time(), contactTime + 2.0f, 1.5f / 60.0f);
    EXPECT_FALSE(bomb->gameObject().ActiveSelf()) << "hidden after the blast";
    EXPECT_TRUE(fx->gameObject().ActiveInHierarchy()) << "the effect outlives the bomb";
    EXPECT_EQ(fx->transform().Parent(), &lm->loadedLevel()->transform());
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_LT(Vector3::Distance(fx->transform().Position(), last), 0.3f);
    EXPECT_GT(Vector3::Distance(fx->transform().Position(), landed), 0.5f)
        << "it blasts where it rolled to";
    EXPECT_EQ(Haptics::PulseCount(HapticType::HeavyImpact), 1);
    EXPECT_NEAR(LastVolume("Explosion"), Explosive::ExplosionVolume(bomb->damage), 1e-5f);
}

TEST_F(ExplosiveTest, LaterContactsStartNoSecondBlastEvenWhenTheBombRemains) {
    Start();
    gm->Play();
    for (bool remain : {false, true}) {
        SCOPED_TRACE(remain);
        Explosive* bomb = SpawnBomb();
        bomb->remainAfterExplosion = remain;
        bomb->explosionTimer = 0.3f;
        // The sound count carries over from the first pass to the second, so each pass compares
        // with its own starting value.
        const int before = Plays("Explosion");
        bomb->Shoot({0.0f, 0.0f, 4.0f}, 8.0f, 1u << kPropsLayer, 0);
        Seconds(1.5f);
        EXPECT_EQ(Plays("Explosion"), before + 1);
        EXPECT_EQ(bomb->gameObject().ActiveSelf(), remain);
        if (remain) {
            // Dropped again onto the floor: new contacts, no new blast.
            bomb->transform().SetPosition(bomb->transform().Position() + Vector3{0.0f, 1.0f, 0.0f});
            Seconds(1.5f);
            EXPECT_EQ(Plays("Explosion"), before + 1);
        }
    }
}

TEST_F(ExplosiveTest, TheExplosionVolumeFollowsTheDamage) {
    struct Case {
        float damage, volume;
    };
    // Volume rises linearly from damage 0.1 to 10 and is then capped: (5.05 - 0.1) / (10 - 0.1) =
    // 0.5, and 15 still gives 1.
    for (Case c : {Case{0.1f, 0.0f}, Case{5.05f, 0.5f}, Case{10.0f, 1.0f}, Case{15.0f, 1.0f}})
        EXPECT_NEAR(Explosive::ExplosionVolume(c.damage), c.volume, 1e-5f) << c.damage;
}

TEST_F(ExplosiveTest, TheBlastDealsFlatDamageToEveryColliderInRangeListedOnce) {
    // Crates at the centre, halfway, just inside and outside the radius of 3 around (0, 0.25, 6).
    UseCrates({{{0.0f, 0.25f, 6.0f}},
               {{1.5f, 0.25f, 6.0f}},
               {{-2.9f, 0.25f, 6.0f}},
               {{0.0f, 0.25f, 9.6f}}});
    Start();
    gm->Play();
    std::vector<Breakable*> props = Crates();
    // A second collider on the crate halfway: it is treated once per collider.
    props[1]->gameObject().AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    const std::vector<float> before = Hp(props);
    // The damage is 7 and the radius 3. No bomb object is involved, as the blast is a static call.
    // The last crate's centre lies 3.6 away.
    Explosive::Blast({0.0f, 0.25f, 6.0f}, 7.0f, 100.0f, 3.0f);
    std::vector<float> hp = Hp(props);
    EXPECT_FLOAT_EQ(before[0] - hp[0], 7.0f) << "at the centre";
    EXPECT_FLOAT_EQ(before[1] - hp[1], 14.0f) << "two colliders, two hits";
    EXPECT_FLOAT_EQ(before[2] - hp[2], 7.0f) << "at the edge, the same damage";
    EXPECT_FLOAT_EQ(before[3] - hp[3], 0.0f) << "out of range";
}

TEST_F(ExplosiveTest, ABreakDuringTheBlastDoesNotHideTheCollidersListedBeforeIt) {
    // Seven hit points and two colliders: the first hit breaks it (its colliders switch off),
    // the second still reaches it and pushes its pieces again.
    UseCrates({{{0.0f, 0.25f, 6.0f}, 7.0f}});
    Start();
    gm->Play();
    Breakable* crate = Crates()[0];
    crate->gameObject().AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    const float before = crate->hp();
    // The single-hit break depends on this: with more than 7 hit points the crate would survive
    // the first collider's hit.
    ASSERT_LE(before, 7.0f);
    Explosive::Blast({0.0f, 0.1f, 5.2f}, 7.0f, 200.0f, 3.0f);
    EXPECT_TRUE(crate->broke());
    // Hit points keep falling after the break, so a crate that started at 7 ends at -7.
    EXPECT_FLOAT_EQ(before - crate->hp(), 14.0f);
    EXPECT_EQ(lm->brokenProps(), 1) << "one break reported";
}

TEST_F(ExplosiveTest, PiecesOfPropsBrokenEarlierArePushed) {
    UseCrates({{{0.0f, 0.25f, 6.0f}}, {{3.0f, 0.25f, 9.0f}}});
    Start();
    gm->Play();
    Breakable* crate = Crates()[0];
    crate->Break();
    // Let the pieces settle on the floor.
    Seconds(2.0f);
    ASSERT_FALSE(crate->shatters().empty());
    // The pieces must be nearly still, so that the speed above 1 measured later can come from
    // nothing but the blast.
    for (const auto& s : crate->shatters()) ASSERT_LT(s->body()->Velocity().Magnitude(), 0.2f);
    // Where the crate stood (its own body, without colliders, is gone through the floor).
    const Vector3 centre{0.0f, 0.25f, 5.2f};
    // Every piece has to be in range exactly once, otherwise the final loop would expect a push on
    // a piece the blast never reached.
    int listed = 0;
    for (Collider* c : Physics::OverlapSphere(centre, 3.0f))
        if (c->gameObject().GetComponent<BreakableShatter>()) ++listed;
    EXPECT_EQ(listed, static_cast<int>(crate->shatters().size()));
    Explosive::Blast(centre, 5.0f, 300.0f, 3.0f);
    Frames(2);
    for (const auto& s : crate->shatters()) EXPECT_GT(s->body()->Velocity().Magnitude(), 1.0f);
}

TEST_F(ExplosiveTest, EveryCharacterColliderInRangeTakesTheBlastEvenWithoutDamage) {
    Start();
    gm->Play();
    // A character with three bone colliders inside the radius and one outside.
    GameObject* character = GameObject::Create("Character", &lm->loadedLevel()->transform());
    character->transform().SetPosition({0.0f, 0.0f, 4.0f});
    // The bones lie 0, 0.5, 1 and 6 from the blast centre used below, so three fall within its
    // radius of 2.5.
    for (float z : {0.0f, 0.5f, 1.0f, 6.0f}) {
        GameObject* bone = GameObject::Create("Bone", &character->transform());
        bone->SetLayer(10);
        bone->transform().SetLocalPosition({0.0f, 0.5f, z});
        bone->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    }
    auto* target = character->AddComponent<Character>();
    target->hp = 50.0f;
    Explosive::Blast({0.0f, 0.5f, 4.0f}, 0.0f, 100.0f, 2.5f);
    EXPECT_TRUE(target->fallen()) << "a blast of damage 0 still knocks down";
    EXPECT_FLOAT_EQ(target->hp, 50.0f);
    Explosive::Blast({0.0f, 0.5f, 4.0f}, 2.0f, 100.0f, 2.5f);
    // Three bones at 2 damage each take 6 from 50. The character is already down from the first
    // blast and still loses hit points.
    EXPECT_FLOAT_EQ(target->hp, 44.0f) << "once per bone collider in range";
}

// Uses crates flagged as super bombs, which blast when they break, whether through damage or a
// direct call to Break.
class SuperBombTest : public ThrowingFixture {};

TEST_F(SuperBombTest, ABombWhoseHitPointsRunOutBreaksReportsSoundsAndBlasts) {
    CratePlacement bomb{{0.0f, 0.25f, 6.0f}, 5.0f};
    bomb.superBomb = true;
    bomb.bombDamage = 10.0f;
    bomb.bombRadius = 3.0f;
    UseCrates({bomb, {{1.5f, 0.25f, 6.0f}}, {{0.0f, 0.25f, 11.0f}}});
    Start();
    gm->Play();
    std::vector<Breakable*> props = Crates();
    const std::vector<float> before = Hp(props);
    // Six damage against 5 hit points breaks the bomb within this call. The checks follow without
    // a frame in between, so the report, the sounds and the blast must all happen at once.
    props[0]->TakeDamage(6.0f);
    EXPECT_TRUE(props[0]->broke());
    EXPECT_EQ(lm->brokenProps(), 1);
    EXPECT_EQ(Plays("Small_Object_Break"), 1);
    EXPECT_EQ(Plays("Explosion"), 1);
    EXPECT_FLOAT_EQ(LastVolume("Explosion"), 1.0f) << "damage 10 plays at full volume";
    EXPECT_EQ(Haptics::PulseCount(HapticType::HeavyImpact), 1);
    EXPECT_FLOAT_EQ(before[1] - props[1]->hp(), 10.0f) << "the neighbour takes the blast";
    EXPECT_FLOAT_EQ(before[2] - props[2]->hp(), 0.0f);
    // Had the bomb been caught in its own blast, it would have lost 16.
    EXPECT_FLOAT_EQ(before[0] - props[0]->hp(), 6.0f)
        << "its own colliders are off: the blast misses the bomb";
}

TEST_F(SuperBombTest, BombsInEachOthersRangeSetEachOtherOff) {
    CratePlacement a{{0.0f, 0.25f, 6.0f}, 5.0f};
    a.superBomb = true;
    // The copies keep the super bomb flag, so a, b and far all blast when broken.
    CratePlacement b = a;
    b.position = {2.0f, 0.25f, 6.0f};
    b.hitpoints = 12.0f;
    // This one stands about 8.5 from the first bomb and 10 from the second, out of reach of both.
    CratePlacement far = b;
    far.position = {-6.0f, 0.25f, 12.0f};
    UseCrates({a, b, far, {{4.5f, 0.25f, 6.0f}}});
    Start();
    gm->Play();
    std::vector<Breakable*> props = Crates();
    const std::vector<float> before = Hp(props);
    // The chain runs inside this one call. The second bomb's blast must not set the first off
    // again, which is why two explosions are expected and no more.
    props[0]->Break();
    EXPECT_TRUE(props[1]->broke()) << "12 damage takes the second bomb to 0";
    EXPECT_FALSE(props[2]->broke());
    EXPECT_EQ(Plays("Explosion"), 2);
    // The last crate is 4.5 from the first bomb but 2.5 from the second. Reached by both, it would
    // have lost 24.
    EXPECT_FLOAT_EQ(before[3] - props[3]->hp(), 12.0f)
        << "only the second bomb reaches the last crate";
}

TEST_F(SuperBombTest, TheLastImportantMemberOfAGroupBlastsExactlyOnce) {
    CratePlacement bomb{{0.0f, 0.25f, 6.0f}, 5.0f};
    bomb.superBomb = true;
    // The other two crates are over 5 away, so a radius of 1 leaves them untouched and they have
    // to be broken by hand.
    bomb.bombRadius = 1.0f;
    UseCrates({{{-4.0f, 0.25f, 10.0f}}, bomb, {{4.0f, 0.25f, 10.0f}}}, 100.0f);
    Start();
    gm->Play();
    std::vector<Breakable*> props = Crates();
    props[0]->Break();
    props[2]->Break();
    // Neither plain crate makes an explosion sound, so the one counted next belongs to the bomb.
    ASSERT_EQ(Plays("Explosion"), 0);
    props[1]->Break();
    EXPECT_EQ(Plays("Explosion"), 1);
    for (Breakable* p : props) EXPECT_TRUE(p->broke());
    // Both a repeated break and later explosion damage reach a bomb that is already broken, and
    // neither may start another blast.
    props[1]->Break();
    props[1]->TakeExplosionDamage(50.0f, {}, 10.0f, 1.0f);
    EXPECT_EQ(Plays("Explosion"), 1);
}

}  // namespace
