/*
 * Decides by outcome whether two colliders meet: a body either comes to rest against the other or
 * passes through. The first test drops a box on a floor under different layer and pair rules, with
 * a new engine for each rule. The second keeps one scene and switches a bone from kinematic
 * trigger to solid dynamic body between two shots, counting the contacts its probe records.
 */
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class FilterTest : public PhysicsTest {};

TEST_F(FilterTest, LayerMatrixAndIgnoredPairsLetBodiesPassThrough) {
    enum class Rule {
        None,
        IgnoreLayers,
        IgnoreOtherLayers,
        IgnorePair,
        IgnorePairThenRestore,
        ChangeLayerLater
    };
    struct Case {
        Rule rule;
        bool lands;
    };
    const Case cases[] = {
        {Rule::None, true},
        {Rule::IgnoreLayers, false},
        {Rule::IgnoreOtherLayers, true},
        {Rule::IgnorePair, false},
        {Rule::IgnorePairThenRestore, true},
        {Rule::ChangeLayerLater, false},
    };
    for (const Case& c : cases) {
        // A new engine per case also has to clear the layer matrix: the check at the end of the
        // loop expects layers 8 and 9 to collide again after the case that ignored them.
        MakeEngine(0.02f);
        GameObject* floor = MakeFloor();
        floor->SetLayer(9);
        Rigidbody* box = MakeBox("Box", {0, 2, 0}, {1, 1, 1}, 1.0f);
        box->gameObject().SetLayer(8);
        auto* floorCol = floor->GetComponent<Collider>();
        auto* boxCol = box->gameObject().GetComponent<Collider>();
        switch (c.rule) {
            case Rule::None:
                break;
            case Rule::IgnoreLayers:
                Physics::IgnoreLayerCollision(8, 9);
                break;
            case Rule::IgnoreOtherLayers:
                // Nothing in the scene is on layer 10, so this rule must leave the box and the
                // floor alone.
                Physics::IgnoreLayerCollision(8, 10);
                break;
            case Rule::IgnorePair:
                Physics::IgnoreCollision(*boxCol, *floorCol);
                break;
            case Rule::IgnorePairThenRestore:
                // The restoring call names the colliders the other way round, so a pair has to
                // count as the same in either order.
                Physics::IgnoreCollision(*floorCol, *boxCol);
                Physics::IgnoreCollision(*boxCol, *floorCol, false);
                break;
            case Rule::ChangeLayerLater:
                // The box is still on layer 8 here, so it lands first. Moving it to layer 7 later
                // must end a contact that already exists.
                Physics::IgnoreLayerCollision(7, 9);
                // The 1.5 m drop takes about 28 steps of 0.02 s, so 30 is just enough.
                engine->RunFrames(30);  // resting on the floor by now
                box->gameObject().SetLayer(7);
                break;
        }
        // Without a floor to stop it the box falls about 7 m in 60 steps, well past the -1 m
        // limit.
        engine->RunFrames(60);
        float y = box->transform().Position().y;
        if (c.lands)
            EXPECT_NEAR(y, 0.5f, 0.02f) << static_cast<int>(c.rule);
        else
            EXPECT_LT(y, -1.0f) << static_cast<int>(c.rule);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 9), c.rule == Rule::IgnoreLayers);
    }
}

// The character set-up: kinematic bones with trigger colliders until play, then solid and
// dynamic; projectiles pass through before and hit after.
TEST_F(FilterTest, TriggersTurnSolidAndKinematicBodiesTurnDynamic) {
    MakeFloor();
    Rigidbody* bone = MakeBox("Bone", {0, 1, 0}, {0.5f, 1, 0.5f}, 3.0f);
    bone->SetIsKinematic(true);
    bone->SetUseGravity(false);
    auto* boneCol = bone->gameObject().GetComponent<Collider>();
    boneCol->SetIsTrigger(true);
    auto* boneProbe = bone->gameObject().AddComponent<ContactProbe>();
    Rigidbody* shot = MakeSphere("Shot", {0, 1, -3}, 0.1f, 0.5f);
    shot->SetUseGravity(false);
    shot->SetVelocity({0, 0, 10});
    // At 10 m/s the shot covers about 12 m in 1.2 s, from z = -3 to far behind the bone.
    engine->RunFrames(60);
    EXPECT_GT(shot->transform().Position().z, 3.0f) << "it flew through the trigger";
    EXPECT_TRUE(boneProbe->entries.empty());
    // Still at 1 m although the floor would let it sink to 0.5 m: a kinematic body is not moved by
    // the step.
    EXPECT_NEAR(bone->transform().Position().y, 1.0f, 1e-5f);

    boneCol->SetIsTrigger(false);
    bone->SetIsKinematic(false);
    bone->SetUseGravity(true);
    // The bone needs about 16 of these steps to fall its half metre, which leaves time to settle
    // before the second shot.
    engine->RunFrames(60);
    EXPECT_NEAR(bone->transform().Position().y, 0.5f, 0.02f) << "the bone fell to the floor";
    // The first shot is far behind the bone by now, so it is brought back, aimed at the height of
    // the fallen bone's centre.
    shot->transform().SetPosition({0, 0.5f, -3});
    shot->SetVelocity({0, 0, 10});
    engine->RunFrames(60);
    ASSERT_EQ(boneProbe->entries.size(), 2u) << "the floor, then the shot";
    EXPECT_EQ(boneProbe->entries[1].collision.rigidbody, shot);
    // The bone's near face is at about z = -0.25, so a shot that was stopped cannot have reached
    // 0.
    EXPECT_LT(shot->transform().Position().z, 0.0f) << "stopped (or bounced) by the solid bone";
}

}  // namespace
