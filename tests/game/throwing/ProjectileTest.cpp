/*
 * Checks a single projectile from its creation to its contacts. Spawn makes one from a template,
 * Shoot sets it flying, and most tests then hand it made-up contacts through OnCollisionEnter, so
 * no flight is needed to reach a given target. The effects are read as changes in the level's miss
 * count, characters' hit points, haptic pulses and played sounds. The last test goes the whole
 * way, with a throw by the player and contacts that come from the physics.
 */
#include <string>

#include <gtest/gtest.h>

#include "content/src/throwables/ThrowableCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "game/characters/Character.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

class ProjectileTest : public ThrowingFixture {
protected:
    // A new instance of a template under the level root, as the aiming rig makes them.
    Projectile* Spawn(ProjectileTypes type, int tier = 0) {
        GameObject* proto = Templates::Prototype(ThrowableCatalog::TemplateName(type, tier));
        // An EXPECT followed by a return, because the fatal ASSERT macros work only in functions
        // that return nothing. The caller gets null when the template is missing.
        EXPECT_NE(proto, nullptr);
        if (!proto) return nullptr;
        GameObject* go = GameObject::Instantiate(*proto, &lm->loadedLevel()->transform());
        go->transform().SetPosition({0.0f, 1.4f, 1.0f});
        return go->GetComponent<Projectile>();
    }
    // A contact as the projectile sees it: the other side and the impulse it received.
    static Collision Contact(GameObject& other, const Vector3& impulse = {0.0f, 3.0f, 4.0f}) {
        // The default impulse (0, 3, 4) has length 5, since 9 + 16 = 25. That length is the damage
        // the character cases expect.
        Collision c;
        c.gameObject = &other;
        c.collider = other.GetComponent<Collider>();
        c.impulse = impulse;
        return c;
    }
    // Gives null when the level has no such object, so a caller can check for it.
    GameObject* Wall() {
        return lm->loadedLevel()->transform().Find("Room/Far Wall")
                   ? &lm->loadedLevel()->transform().Find("Room/Far Wall")->gameObject()
                   : nullptr;
    }
    // Masks with one bit per layer: an object on layer n is matched by bit n. The second must
    // agree with the layer 10 that the tests give their characters.
    static constexpr uint32_t kProps = 1u << kPropsLayer;
    static constexpr uint32_t kCharacters = 1u << 10;
};

TEST_F(ProjectileTest, AnInstanceIsAQuarterLargerKinematicWithoutGravityAndUntouchable) {
    Start();
    for (ProjectileTypes type : {ProjectileTypes::Nokia, ProjectileTypes::Ball,
                                 ProjectileTypes::Dumbbell, ProjectileTypes::Bomb}) {
        SCOPED_TRACE(ProjectileTypeNames::Name(type));
        GameObject* proto = Templates::Prototype(ThrowableCatalog::TemplateName(type, 1));
        Projectile* p = Spawn(type, 1);
        ASSERT_NE(p, nullptr);
        // Compared with the template's own scale, which also shows that growing the instance
        // leaves the template as it was.
        EXPECT_EQ(p->transform().LocalScale(), proto->transform().LocalScale() * 1.25f);
        ASSERT_NE(p->body(), nullptr);
        EXPECT_TRUE(p->body()->IsKinematic());
        EXPECT_FALSE(p->body()->UseGravity());
        EXPECT_EQ(p->body()->CollisionDetection(), CollisionDetectionMode::Discrete);
        ASSERT_NE(p->collider(), nullptr);
        // The collider stays off until the throw, so a waiting projectile can't touch anything.
        EXPECT_FALSE(p->collider()->Enabled());
    }
}

TEST_F(ProjectileTest, EveryThrowLeavesAtTheSameSpeedTowardsThePointRaisedByATenth) {
    Start();
    // The near and the far target show that speed does not depend on distance. The raise of 0.1
    // matters most up close: it lifts the aim by nearly 6 degrees at 1 m, but by about a tenth of
    // a degree at 50 m.
    for (float distance : {1.0f, 50.0f}) {
        SCOPED_TRACE(distance);
        // A phone-sized and a heavy kind, which must leave equally fast.
        for (ProjectileTypes type : {ProjectileTypes::Nokia, ProjectileTypes::Anvil}) {
            Projectile* p = Spawn(type);
            const Vector3 from = p->transform().Position();
            const Vector3 target = from + Vector3{0.3f, -0.2f, 1.0f}.Normalized() * distance;
            p->Shoot(target, 20.0f, kProps, kCharacters);
            const Vector3 aim = (target + Vector3::Up() * 0.1f - from).Normalized();
            EXPECT_LT(Vector3::Angle(p->transform().Forward(), aim), 0.05f);
            EXPECT_FALSE(p->body()->IsKinematic());
            EXPECT_TRUE(p->body()->UseGravity());
            // Continuous detection is switched on with the throw, so that a fast projectile does
            // not pass through thin objects between two physics steps.
            EXPECT_EQ(p->body()->CollisionDetection(), CollisionDetectionMode::ContinuousDynamic);
            EXPECT_TRUE(p->collider()->Enabled());
            Frames(1);
            // One frame of gravity is all that bends it.
            EXPECT_NEAR(p->body()->Velocity().Magnitude(), 20.0f, 0.4f);
            EXPECT_LT(Vector3::Angle(p->body()->Velocity(), aim), 1.0f);
        }
    }
}

TEST_F(ProjectileTest, TheThrowSoundFollowsTheHeaviness) {
    Start();
    struct Case {
        ThrowHeaviness heaviness;
        const char* sound;
        int value;
    };
    using PellmarkTools::AudioManager::SFX_Throw;
    for (Case c :
         {Case{ThrowHeaviness::Medium, "Throw_Medium", static_cast<int>(SFX_Throw::Throw_Medium)},
          Case{ThrowHeaviness::Light, "Throw_Light", static_cast<int>(SFX_Throw::Throw_Light)},
          Case{ThrowHeaviness::Heavy, "Throw_Heavy", static_cast<int>(SFX_Throw::Throw_Heavy)}}) {
        SCOPED_TRACE(c.sound);
        Projectile* p = Spawn(ProjectileTypes::Brick);
        // Set before Shoot, because the throw picks its sound from this field.
        p->throwHeaviness = c.heaviness;
        const int before = Plays(c.sound);
        p->Shoot({0.0f, 1.0f, 8.0f}, 20.0f, kProps, kCharacters);
        EXPECT_EQ(Plays(c.sound), before + 1);
        EXPECT_FLOAT_EQ(LastVolume(c.sound), kOwnVolume) << "999 stands for the sound's own volume";
    }
    // The numbers don't follow the weight: Heavy is 0, Light 1 and Medium 2. Reordering the enum
    // would fail here.
    EXPECT_EQ(static_cast<int>(SFX_Throw::Throw_Medium), 2);
    EXPECT_EQ(static_cast<int>(SFX_Throw::Throw_Light), 1);
    EXPECT_EQ(static_cast<int>(SFX_Throw::Throw_Heavy), 0);
}

TEST_F(ProjectileTest, ContactsCountMissesDamageCharactersAndGiveFeedbackOnce) {
    Start();
    gm->Play();
    // Something on the character layer, and one on both layers (a character first).
    // Characters with hit points to spare: a hit of 5 only lowers them.
    GameObject* character = GameObject::Create("Character", &lm->loadedLevel()->transform());
    character->SetLayer(10);
    character->AddComponent<Character>()->hp = 1000.0f;
    GameObject* both = GameObject::Create("Both", &lm->loadedLevel()->transform());
    // On the props layer but with a Character component. Its case passes a character mask that
    // includes the props bit, so both masks match and the character rule has to win.
    both->SetLayer(kPropsLayer);
    both->AddComponent<Character>()->hp = 1000.0f;
    Breakable* crate = Crates()[0];
    Breakable* broken = Crates()[1];
    broken->Break();
    // Adds up what both characters have lost, so a case need not say which of them was hit.
    auto lost = [&] {
        return (1000.0f - character->GetComponent<Character>()->hp) +
               (1000.0f - both->GetComponent<Character>()->hp);
    };
    enum Target { kWall, kCrate, kBroken, kCharacter, kBoth };
    struct Case {
        const char* name;
        std::vector<Target> contacts;
        int misses, characterHits;
        uint32_t characterMask;
    };
    // A wall counts as a miss when it is the first thing touched, so wall then floor gives 1 and
    // an intact prop then wall gives 0. The remains of a broken prop count at each contact, hence
    // 2. A character hit costs hit points and is no miss.
    const Case cases[] = {
        {"wall then floor", {kWall, kWall}, 1, 0, kCharacters},
        {"intact prop then wall", {kCrate, kWall}, 0, 0, kCharacters},
        {"remains of a broken prop twice", {kBroken, kBroken}, 2, 0, kCharacters},
        {"character then wall", {kCharacter, kWall}, 0, 1, kCharacters},
        {"an object on both layers is a character", {kBoth}, 0, 1, kCharacters | kProps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new projectile for each case, because the memory of an earlier contact belongs to the
        // projectile.
        Projectile* p = Spawn(ProjectileTypes::Brick);
        p->Shoot({0.0f, 1.0f, 8.0f}, 20.0f, kProps, c.characterMask);
        // The counters run on through all cases, so each one is noted first and the difference is
        // checked.
        const int misses = lm->missedThrows();
        const int pulses = Haptics::PulseCount(HapticType::LightImpact);
        const int impacts = Plays("Impact");
        const float lostBefore = lost();
        for (Target t : c.contacts) {
            GameObject* other = t == kWall        ? Wall()
                                : t == kCrate     ? &crate->gameObject()
                                : t == kBroken    ? &broken->gameObject()
                                : t == kCharacter ? character
                                                  : both;
            ASSERT_NE(other, nullptr);
            p->OnCollisionEnter(Contact(*other));
        }
        EXPECT_EQ(lm->missedThrows() - misses, c.misses);
        EXPECT_FLOAT_EQ(lost() - lostBefore, 5.0f * static_cast<float>(c.characterHits))
            << "each character contact deals the impulse's length";
        // One pulse and one impact sound for each projectile, however many contacts the case
        // lists.
        EXPECT_EQ(Haptics::PulseCount(HapticType::LightImpact) - pulses, 1);
        EXPECT_EQ(Plays("Impact") - impacts, 1);
        EXPECT_TRUE(p->collided());
    }
}

TEST_F(ProjectileTest, AContactWithACharacterLayerObjectWithoutCharacterCountsNoMiss) {
    Start();
    gm->Play();
    GameObject* character = GameObject::Create("Character", &lm->loadedLevel()->transform());
    // The object gets the layer but no Character component. The layer alone keeps the contact from
    // being counted as a miss, and the missing component must not break the handling.
    character->SetLayer(10);
    Projectile* p = Spawn(ProjectileTypes::Ball);
    p->Shoot({0.0f, 1.0f, 8.0f}, 20.0f, kProps, kCharacters);
    p->OnCollisionEnter(Contact(*character));
    EXPECT_EQ(lm->missedThrows(), 0);
}

TEST_F(ProjectileTest, TheImpactVolumeFollowsTheMass) {
    Start();
    struct Case {
        float mass, volume;
    };
    // The volume rises in a straight line from mass 0.1 to mass 4.0: for 2.05 it is (2.05 - 0.1) /
    // (4.0 - 0.1) = 1.95 / 3.9 = 0.5. Above 4.0 it stays at 1.
    for (Case c : {Case{0.1f, 0.0f}, Case{2.05f, 0.5f}, Case{4.0f, 1.0f}, Case{6.0f, 1.0f}}) {
        SCOPED_TRACE(c.mass);
        Projectile* p = Spawn(ProjectileTypes::Stone);
        // The mass is changed before the contact, since the impact volume is taken from the body's
        // mass.
        p->body()->SetMass(c.mass);
        p->Shoot({0.0f, 1.0f, 8.0f}, 20.0f, kProps, kCharacters);
        p->OnCollisionEnter(Contact(*Wall()));
        EXPECT_NEAR(LastVolume("Impact"), c.volume, 1e-5f);
        EXPECT_NEAR(Projectile::ImpactVolume(c.mass), c.volume, 1e-5f);
    }
}

TEST_F(ProjectileTest, AThrowAtTheFarWallCountsOneMissOnePulseAndOneImpactThenNothingMore) {
    Start();
    gm->Play();
    Player* player = rig.player;
    player->ShootAt(PixelOf({0.0f, 2.5f, 13.5f}));
    // Read right after the throw, while the thrown projectile is still the current one. Once the
    // interval is over this would return the next.
    Projectile* p = player->currentProjectile();
    ASSERT_NE(p, nullptr);
    // Stops at the first contact, or after 120 frames so that a throw that hits nothing fails the
    // check below instead of looping on.
    for (int i = 0; i < 120 && !p->collided(); ++i) Frames(1);
    ASSERT_TRUE(p->collided());
    EXPECT_EQ(lm->missedThrows(), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticType::LightImpact), 1);
    EXPECT_EQ(Plays("Impact"), 1);
    // It drops to the floor and rolls: contacts that count nothing more.
    Seconds(1.5f);
    EXPECT_EQ(lm->missedThrows(), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticType::LightImpact), 1);
    // The throw was aimed at a height of 2.5, so a position below 1 shows that the projectile has
    // really come down since it hit the wall.
    EXPECT_LT(p->transform().Position().y, 1.0f);
}

}  // namespace
