/*
 * Puts character templates into a physical test level, hits, blasts or throws bricks at them, then
 * lets frames pass and reads back hit points, fallen state, rigidbodies, effects and animator
 * parameters. A test gets its figure from Spawn, which has already run two frames when it returns.
 * Damage is dealt after gm->Play(), and the waits are built from 0.5 s plus the figure's own
 * getupDelay, so they follow the template's setting. A fall hands the bones from the animation to
 * physics and a get-up hands them back; most tests look at one side of that exchange.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/src/characters/CharacterCatalog.h"
#include "content/src/levels/ContentLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/Explosive.h"
#include "game/throwing/Player.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

using Actions = Character::Actions;

// The game's character templates placed in a physical test level (floor at y = 0, the player
// at the origin looking along +Z), with one crate far off to the side.
class CharacterTest : public ThrowingFixture {
protected:
    // The content is registered before a test body runs, because Spawn finds its templates by
    // name.
    void SetUp() override {
        ThrowingFixture::SetUp();
        UseCrates({{{6.0f, 0.25f, 12.0f}}});
        Start();
        ContentLibrary::RegisterAll();
    }

    // The half turn about the vertical makes the figure face -Z, towards the player at the origin.
    // Position and rotation are set before the two frames run, so the character's first updates
    // already see its final place. A missing template is reported here and gives null, so callers
    // assert on the result before using it.
    Character* Spawn(Actions action, const Vector3& at = {0.0f, 0.0f, 5.0f}) {
        GameObject* proto = Templates::Prototype(CharacterCatalog::TemplateName(action));
        EXPECT_NE(proto, nullptr);
        if (!proto) return nullptr;
        GameObject* go = GameObject::Instantiate(*proto, &lm->loadedLevel()->transform());
        go->transform().SetPosition(at);
        go->transform().SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
        Frames(2);
        return go->GetComponent<Character>();
    }

    // An effect that is not set counts as not playing.
    static bool Playing(const Ref<ParticleSystem>& fx) { return fx && fx->IsPlaying(); }
    // Takes the fastest of the ragdoll's bodies, so one upper bound on the result holds for each
    // of them. Without bodies the result is 0.
    static float MaxSpeed(const Character& c) {
        float v = 0.0f;
        for (const Ref<Rigidbody>& rb : c.rigidbodies())
            v = std::max(v, rb->Velocity().Magnitude());
        return v;
    }
};

TEST_F(CharacterTest, AHitKnocksDownFromATwentyFifthOfTheHitPointsAndForGoodAtZero) {
    struct Case {
        const char* what;
        float hpBefore, damage;
        bool down, forGood;
    };
    // With 100 maximum hit points the knock-down threshold is 100 / 25 = 4, so 3.9 leaves the
    // figure standing and 4 drops it. The third case deals 3, under the threshold, and falls only
    // because 3 - 3 = 0. The last ends at 50 - 80 = -30, which the check below expects as it is:
    // hit points are not clamped at zero.
    const Case cases[] = {
        {"3.9 of 100 only hurts", 100.0f, 3.9f, false, false},
        {"4 of 100 knocks down", 100.0f, 4.0f, true, false},
        {"a weak hit that takes hp to exactly 0", 3.0f, 3.0f, true, true},
        {"a strong hit past 0", 50.0f, 80.0f, true, true},
    };
    gm->Play();
    // Figures of earlier cases stay in the level, so each new one stands 2.5 further along x, at
    // -4, -1.5, 1 and 3.5, clear of the ones already lying there.
    float x = -4.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character* ch = Spawn(Actions::LookingAround, {x, 0.0f, 6.0f});
        x += 2.5f;
        ASSERT_NE(ch, nullptr);
        ASSERT_FLOAT_EQ(ch->maxHp(), 100.0f);
        ch->hp = c.hpBefore;
        ch->TakeDamage(c.damage, {0.0f, 0.0f, -1.0f});
        EXPECT_FLOAT_EQ(ch->hp, c.hpBefore - c.damage);
        EXPECT_EQ(ch->fallen(), c.down);
        // A kinematic first body means the animation still moves the figure; a fall makes that
        // body dynamic within the TakeDamage call, as no frame runs before the check.
        if (!c.down) {
            EXPECT_TRUE(ch->rigidbodies().front()->IsKinematic());
            continue;
        }
        EXPECT_FALSE(ch->rigidbodies().front()->IsKinematic());
        EXPECT_EQ(Playing(ch->knowkoutFX), c.forGood);
        // Covers the 0.5 s, the whole getupDelay and 0.6 s on top, enough for a figure that can
        // get up to be on its way and cursing. One knocked out for good must still be down with
        // its knock-out effect running.
        Seconds(0.5f + ch->getupDelay + 0.6f);
        EXPECT_EQ(ch->fallen(), c.forGood) << "gets up unless knocked out";
        EXPECT_EQ(Playing(ch->knowkoutFX), c.forGood);
        EXPECT_EQ(Playing(ch->cursingFX), !c.forGood);
    }
}

TEST_F(CharacterTest, AHitPushesTheHipsAgainstTheImpulseUpToTheCap) {
    gm->Play();
    // An impulse of 3 along -Z has to give the hips a speed of 3 along +Z, the sign being flipped.
    // At 60 the same rule would give 60, so there the expected speed is the cap instead.
    struct Case {
        Vector3 impulse;
        float speed;
    };
    float x = -2.0f;
    // The projectile's side reports the impulse pointing back at the thrower (-Z here).
    for (Case c :
         {Case{{0.0f, 0.0f, -3.0f}, 3.0f}, Case{{0.0f, 0.0f, -60.0f}, Character::kMaxPushSpeed}}) {
        SCOPED_TRACE(c.impulse.z);
        Character* ch = Spawn(Actions::LookingAround, {x, 0.0f, 6.0f});
        x += 3.0f;
        ASSERT_NE(ch, nullptr);
        ch->TakeDamage(10.0f, c.impulse);
        // Read before a frame runs, so gravity and the joints have not yet changed the speed the
        // hit gave.
        const Vector3 v = ch->rigidbodies().front()->Velocity();
        EXPECT_NEAR(v.z, c.speed, 0.05f);
        EXPECT_NEAR(v.Magnitude(), c.speed, 0.05f);
    }
}

TEST_F(CharacterTest, ABlastOfNoDamageKnocksDownAndPushesEveryBodyAlsoWhenDown) {
    gm->Play();
    Character* ch = Spawn(Actions::LookingAround);
    ASSERT_NE(ch, nullptr);
    // For the default spawn point this is (0, 0.3, 6), one unit behind the figure as seen from the
    // player, so the push goes roughly towards the player.
    const Vector3 centre = ch->transform().Position() + Vector3{0.0f, 0.3f, 1.0f};
    ch->TakeExplosionDamage(0.0f, centre, 240.0f, 3.5f);
    EXPECT_TRUE(ch->fallen());
    EXPECT_FLOAT_EQ(ch->hp, 100.0f);
    // One frame lets physics turn the blast into velocities. The dot product then takes the part
    // of each velocity that points away from the centre, so some sideways movement from the joints
    // does not fail the check.
    Frames(1);
    for (const Ref<Rigidbody>& rb : ch->rigidbodies())
        EXPECT_GT(Vector3::Dot(rb->Velocity(), (rb->transform().Position() - centre).Normalized()),
                  0.05f)
            << rb->gameObject().Name() << " pushed away from the blast";
    // Down and settled, a second blast still moves every body.
    Seconds(1.2f);
    // Measured from the hips bone, since the first blast has carried the body away from where the
    // character was spawned. The hit points then show both blasts: 100 - 0 - 5 = 95.
    ch->TakeExplosionDamage(5.0f, ch->armatureRoot->Position() + Vector3{0.0f, -0.1f, -1.0f},
                            240.0f, 3.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(ch->hp, 95.0f);
    for (const Ref<Rigidbody>& rb : ch->rigidbodies())
        EXPECT_GT(rb->Velocity().Magnitude(), 0.05f) << rb->gameObject().Name();
}

TEST_F(CharacterTest, AHitWhileLyingOnlyLowersHitPoints) {
    gm->Play();
    Character* ch = Spawn(Actions::LookingAround);
    ASSERT_NE(ch, nullptr);
    ch->TakeDamage(10.0f, {0.0f, 0.0f, -2.0f});
    Frames(3);
    // Makes sure the fall has reached the Lying state, so that the second hit below really meets a
    // lying figure.
    ASSERT_EQ(ch->animator()->CurrentStateName(), "Lying");
    // Half-way through the wait a second strong hit neither restarts the wait nor the fall.
    Seconds(0.5f + ch->getupDelay * 0.5f);
    ch->TakeDamage(10.0f, {0.0f, 0.0f, -2.0f});
    EXPECT_FLOAT_EQ(ch->hp, 80.0f);
    // Looked at before another frame runs, while a trigger set by the second hit could not yet
    // have been used up by the animator.
    EXPECT_FALSE(ch->animator()->GetBool("Down")) << "no second fall trigger";
    // Completes the first wait with 0.1 s to spare. Had the second hit restarted it, only about
    // half of getupDelay would have passed since then and the figure would still be down.
    Seconds(ch->getupDelay * 0.5f + 0.1f);
    EXPECT_FALSE(ch->fallen()) << "gets up when the first fall said";
}

TEST_F(CharacterTest, WhoFreaksOutAtTheGetUp) {
    struct Case {
        Actions action;
        float damage;
        bool freakout;
    };
    // LookingAround appears twice because there the damage decides: losing 10 of 100 hit points is
    // taken calmly, losing 50 is not. Sitting and Sleeping freak out at 10 already, while
    // SillyDancing at 10 does not.
    const Case cases[] = {
        {Actions::LookingAround, 10.0f, false}, {Actions::LookingAround, 50.0f, true},
        {Actions::Sitting, 10.0f, true},        {Actions::Sleeping, 10.0f, true},
        {Actions::SillyDancing, 10.0f, false},
    };
    gm->Play();
    float x = -5.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(Character::ActionName(c.action));
        Character* ch = Spawn(c.action, {x, 0.0f, 7.0f});
        x += 2.5f;
        ASSERT_NE(ch, nullptr);
        ASSERT_EQ(ch->animator()->Controller()->AssetName(), Character::ActionName(c.action));
        // The knock-out effect also serves as the sign of sleep, so a sleeper shows it before
        // being hit. The hit has to stop it, as none of these damages uses up the hit points.
        EXPECT_EQ(Playing(ch->knowkoutFX), c.action == Actions::Sleeping) << "asleep";
        ch->TakeDamage(c.damage, {0.0f, 0.0f, -1.0f});
        EXPECT_EQ(ch->animator()->GetBool("StopSitting"), c.action == Actions::Sitting);
        EXPECT_FALSE(Playing(ch->knowkoutFX)) << "woken";
        // Ends just 0.05 s after the expected get-up, so the parameters are read near the moment
        // they are chosen.
        Seconds(0.5f + ch->getupDelay + 0.05f);
        EXPECT_EQ(ch->animator()->GetBool("Freakout"), c.freakout);
        EXPECT_EQ(Playing(ch->exclamationFX), c.freakout);
        if (c.freakout) {
            // Turned to the player, about the vertical only.
            Vector3 to = -ch->armature->Position();
            // The player is at the origin, so the negated position points at it. With the height
            // removed, the angle compares headings alone.
            to.y = 0.0f;
            EXPECT_LT(Vector3::Angle(ch->armature->Forward(), to), 1.0f);
            EXPECT_GE(ch->animator()->GetInteger("RandomTauntIndex"), 0);
            EXPECT_LE(ch->animator()->GetInteger("RandomTauntIndex"), 2);
        }
    }
}

TEST_F(CharacterTest, TheGetUpSideFollowsTheHipsAndTheBlendHandsBackToTheAnimation) {
    struct Case {
        float pitch;  // of the hips when the get-up starts
        bool onBack;
        const char* state;
    };
    gm->Play();
    for (Case c : {Case{-90.0f, true, "GetUpBack"}, Case{90.0f, false, "GetUpFront"}}) {
        SCOPED_TRACE(c.state);
        Character* ch = Spawn(Actions::LookingAround, {c.onBack ? -2.0f : 2.0f, 0.0f, 6.0f});
        ASSERT_NE(ch, nullptr);
        ch->TakeDamage(10.0f, {0.0f, 0.0f, -1.0f});
        // Stops 0.1 s short of the get-up, the last chance to arrange the pose before the side is
        // chosen from it.
        Seconds(0.5f + ch->getupDelay - 0.1f);
        // Laid out by hand: the hips' forward axis points up (on the back) or down.
        for (const Ref<Rigidbody>& rb : ch->rigidbodies()) rb->SetIsKinematic(true);
        // The bodies were made kinematic first; otherwise physics would go on turning the hips
        // during the remaining wait and the chosen pitch would be lost.
        ch->armatureRoot->SetRotation(Quaternion::Euler(c.pitch, 0.0f, 0.0f));
        // The first 0.1 s uses up the wait and the rest runs into the get-up, by which time the
        // side has been picked.
        Seconds(0.2f);
        EXPECT_FALSE(ch->fallen());
        EXPECT_EQ(ch->animator()->GetBool("GetUpOnBack"), c.onBack);
        // Brings the time since the get-up began to about 0.5 s, past the end of the blend.
        Seconds(0.4f);
        EXPECT_FALSE(ch->gettingUp());
        EXPECT_EQ(ch->animator()->CurrentStateName(), c.state);
        EXPECT_EQ(ch->armatureRoot->Parent(), ch->armature.Get()) << "back under the armature";
        // The pose copy places every visible bone where the animated one is.
        for (size_t i = 0; i < ch->bones().size(); ++i)
            EXPECT_LT((ch->bones()[i]->LocalPosition() - ch->animatedBones()[i]->LocalPosition())
                          .Magnitude(),
                      1e-4f)
                << ch->bones()[i]->gameObject().Name();
    }
}

// The blend must head for the first pose of the clip the pose test chose: a figure lying on its
// front that blended towards the lying-on-back pose would roll over and back within a second.
TEST_F(CharacterTest, TheGetUpNeverRollsTheFigureOver) {
    struct Case {
        float pitch;  // of the hips when the get-up starts
        bool onBack;
    };
    gm->Play();
    for (Case c : {Case{-90.0f, true}, Case{90.0f, false}}) {
        SCOPED_TRACE(c.onBack ? "on the back" : "on the front");
        Character* ch = Spawn(Actions::LookingAround, {c.onBack ? -2.0f : 2.0f, 0.0f, 6.0f});
        ASSERT_NE(ch, nullptr);
        ch->TakeDamage(10.0f, {0.0f, 0.0f, -1.0f});
        Seconds(0.5f + ch->getupDelay - 0.1f);
        for (const Ref<Rigidbody>& rb : ch->rigidbodies()) rb->SetIsKinematic(true);
        ch->armatureRoot->SetRotation(Quaternion::Euler(c.pitch, 0.0f, 0.0f));
        // From the get-up through the blend and the clip: the hips' forward axis (up when on
        // the back, down when on the front) never swings over to the other side, and never
        // jumps from one frame to the next.
        float worst = 0.0f, largestStep = 0.0f;
        Vector3 last = ch->armatureRoot->Forward();
        bool blended = false;
        // The frames start 0.1 s before the get-up is due, so the watch takes in its very first
        // frame, where a jump would be most likely to show.
        for (int frame = 0; frame < 150; ++frame) {
            Frames(1);
            // Remembered across frames, because gettingUp() is false again once the blend ends.
            // Without it, a figure that stayed down would keep still and pass the angle checks.
            blended = blended || ch->gettingUp();
            const Vector3 f = ch->armatureRoot->Forward();
            const float toUp = Vector3::Angle(f, Vector3::Up());
            // Measures how far the hips have turned from their starting side. On the back the axis
            // begins at 0 degrees from up; on the front it begins at 180, and 180 - 180 = 0 again.
            // Standing upright makes the axis level, which is 90 either way, so the limit of 100
            // leaves ten degrees for sway while a roll to the other side would approach 180.
            worst = std::max(worst, c.onBack ? toUp : 180.0f - toUp);
            largestStep = std::max(largestStep, Vector3::Angle(f, last));
            last = f;
        }
        EXPECT_TRUE(blended) << "the get-up ran";
        EXPECT_FALSE(ch->fallen());
        EXPECT_LT(worst, 100.0f) << "the hips swung over to the other side";
        EXPECT_LT(largestStep, 15.0f) << "the hips jumped between two frames";
    }
}

TEST_F(CharacterTest, CollidersAreTriggersUntilPlayStarts) {
    Character* ch = Spawn(Actions::SillyDancing);
    ASSERT_NE(ch, nullptr);
    ASSERT_EQ(ch->colliders().size(), 11u);
    ASSERT_EQ(ch->rigidbodies().size(), 11u);
    for (const Ref<Collider>& c : ch->colliders()) EXPECT_TRUE(c->IsTrigger());
    for (const Ref<Rigidbody>& rb : ch->rigidbodies()) EXPECT_TRUE(rb->IsKinematic());
    // No frame runs between Play and the checks, so the colliders have to switch during the call
    // itself.
    gm->Play();
    for (const Ref<Collider>& c : ch->colliders()) EXPECT_FALSE(c->IsTrigger());
}

TEST_F(CharacterTest, AForcedKindShowsWhateverThePlayerOwns) {
    GameObject* go = GameObject::Create("CharacterManager");
    // Kept inactive until the collection and baseCharacters are filled, so that activation works
    // from the finished list: one base kind gives one current character.
    go->SetActive(false);
    auto* collection = go->AddComponent<CharacterManager>();
    CharacterCatalog::FillCollection(*collection);
    collection->baseCharacters = {CharacterTypes::Normal};
    go->SetActive(true);
    ASSERT_EQ(collection->currentCharacters.size(), 1u);

    Character* drawn = Spawn(Actions::LookingAround, {-1.5f, 0.0f, 5.0f});
    GameObject* proto =
        Templates::Prototype(CharacterCatalog::TemplateName(Actions::LookingAround));
    // Spawn is not used here because it runs two frames before returning, and the forced kind has
    // to be set before the character's first frame.
    GameObject* forcedObject = GameObject::Instantiate(*proto, &lm->loadedLevel()->transform());
    Character* forced = forcedObject->GetComponent<Character>();
    forced->forceCharacterType = true;
    forced->forcedCharacterType = CharacterTypes::Vampire;
    Frames(2);
    // Normal is the only kind in the collection's current characters, so the unforced figure's
    // result does not depend on chance.
    EXPECT_EQ(drawn->characterType(), CharacterTypes::Normal);
    EXPECT_EQ(drawn->meshRenderer()->sharedMesh(),
              collection->GetCharacterMesh(CharacterTypes::Normal));
    EXPECT_EQ(forced->characterType(), CharacterTypes::Vampire);
    EXPECT_EQ(forced->meshRenderer()->sharedMesh(),
              collection->GetCharacterMesh(CharacterTypes::Vampire));
    // Two null meshes would compare equal above, so the forced mesh is also checked to exist.
    ASSERT_NE(forced->meshRenderer()->sharedMesh(), nullptr);
}

// Under a barrel's blast at its feet the ragdoll flies, lands and lies still in one piece.
TEST_F(CharacterTest, ARagdollStaysWholeAndComesToRestAfterABlast) {
    gm->Play();
    Character* ch = Spawn(Actions::Breakdancing);
    ASSERT_NE(ch, nullptr);
    // Lets the dance get under way, so the ragdoll starts from a pose in the middle of a clip.
    Frames(20);
    // The blast visits every bone collider in range, as the explosives' blast does.
    const Vector3 centre = ch->transform().Position() + Vector3{0.3f, 0.1f, -0.6f};
    // Each call adds its own push and 1 damage, so the body receives the blast once per collider.
    for (size_t i = 0; i < ch->colliders().size(); ++i)
        ch->TakeExplosionDamage(1.0f, centre, 240.0f, 3.5f);
    float top = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        // Keeps the peak height of the hips, as the body is back on the floor by the time the loop
        // ends.
        top = std::max(top, ch->armatureRoot->Position().y);
    }
    EXPECT_GT(top, 1.2f) << "the blast throws the body up";
    // Every bone stays next to its parent: nothing flies apart.
    for (const Ref<Transform>& bone : ch->bones()) {
        const Transform* parent = bone->Parent();
        // The hips move freely as the root of the ragdoll, so their distance to a parent is no
        // bone length.
        if (!parent || bone.Get() == ch->armatureRoot.Get()) continue;
        const float rest = bone->LocalPosition().Magnitude();
        const float now = (bone->Position() - parent->Position()).Magnitude();
        EXPECT_NEAR(now, rest, 0.06f) << bone->gameObject().Name();
    }
    // Landed on the floor inside the room, and still.
    for (const Ref<Rigidbody>& rb : ch->rigidbodies()) {
        const Vector3 p = rb->transform().Position();
        EXPECT_GT(p.y, -0.05f) << rb->gameObject().Name();
        EXPECT_LT(std::fabs(p.x), 8.0f);
        EXPECT_LT(p.z, 14.0f);
    }
    // Bounds the fastest body, so a single twitching limb is enough to fail.
    EXPECT_LT(MaxSpeed(*ch), 0.3f) << "no trembling once down";
}

TEST_F(CharacterTest, AThrownBrickKnocksACharacterDown) {
    Character* ch = Spawn(Actions::LookingAround, {0.0f, 0.0f, 4.0f});
    ASSERT_NE(ch, nullptr);
    gm->Play();
    // Aim at the chest, as the player would.
    rig.player->ShootAt(PixelOf(ch->transform().Position() + Vector3{0.0f, 1.2f, 0.0f}));
    // Confirms that the shot left the player's hand, which separates a throw that did not happen
    // from one that missed.
    ASSERT_EQ(lm->thrownProjectiles(), 1);
    // Stops at the first frame in which the character is down; a miss runs out after 60 frames and
    // fails the checks below.
    for (int i = 0; i < 60 && !ch->fallen(); ++i) Frames(1);
    EXPECT_TRUE(ch->fallen());
    EXPECT_LT(ch->hp, 100.0f);
}

}  // namespace
