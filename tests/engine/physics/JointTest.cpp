/*
 * Checks that joints hold their anchors, respect their limits and outlive the body they connect
 * to. Each test builds bodies with the fixture, adds a joint to one of them, runs frames and
 * measures in world space how far the two anchor points or angles have drifted. A joint without a
 * connected body is tied to the world, which the hinge test starts from and the ragdoll part ends
 * with.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class JointTest : public PhysicsTest {};

TEST_F(JointTest, HingeToTheWorldSwingsAboutItsAxisWithinItsLimits) {
    // A rod hanging from a hinge at its top end, axis along Z, started sideways.
    Rigidbody* rod = MakeBox("Rod", {1, 5, 0}, {2, 0.1f, 0.1f}, 1.0f);
    auto* hinge = rod->gameObject().AddComponent<HingeJoint>();
    // The anchor is in the rod's own space: its centre is at x 1 and the end is 1 m to the left,
    // so the hinge sits at (0, 5, 0).
    hinge->SetAnchor({-1, 0, 0});
    hinge->SetAxis({0, 0, 1});
    float lowest = 5;
    for (int i = 0; i < 100; ++i) {
        engine->Tick();
        // The centre moves on a circle of radius 1 around the hinge at height 5, so the bottom of
        // the swing is at 4.
        lowest = std::min(lowest, rod->transform().Position().y);
        Vector3 end = rod->transform().TransformPoint({-1, 0, 0});
        ASSERT_NEAR(Vector3::Distance(end, {0, 5, 0}), 0.0f, 0.02f) << "the anchor stays put";
        ASSERT_NEAR(rod->transform().Position().z, 0.0f, 1e-3f) << "it swings in its plane only";
    }
    EXPECT_NEAR(lowest, 4.0f, 0.05f) << "it swung through the bottom";

    hinge->SetLimits(-30, 30);
    hinge->SetUseLimits(true);
    // The rod is still swinging from the first part, so both pose and velocity are put back before
    // the limits are tried.
    rod->transform().SetPositionAndRotation({1, 5, 0}, Quaternion::Identity());
    rod->SetVelocity({});
    engine->RunFrames(200);
    // The sign of the angle is left open; gravity pulls the rod to whichever limit lies below the
    // horizontal.
    EXPECT_LE(std::fabs(hinge->Angle()), 31.0f);
    EXPECT_NEAR(std::fabs(hinge->Angle()), 30.0f, 2.0f) << "it rests against a limit";
}

TEST_F(JointTest, JoinedBodiesHoldTogetherAndDoNotCollide) {
    MakeFloor();
    // Two overlapping boxes: joined, they neither push apart nor report contacts.
    Rigidbody* a = MakeBox("A", {0, 2, 0}, {1, 1, 1}, 1.0f);
    // One metre boxes with centres 0.6 m apart overlap by 0.4 m, so without the joint the solver
    // would separate them.
    Rigidbody* b = MakeBox("B", {0.6f, 2, 0}, {1, 1, 1}, 1.0f);
    auto* probe = a->gameObject().AddComponent<ContactProbe>();
    auto* joint = b->gameObject().AddComponent<FixedJoint>();
    joint->SetConnectedBody(a);
    engine->RunFrames(100);
    EXPECT_NEAR(Vector3::Distance(a->transform().Position(), b->transform().Position()), 0.6f,
                0.01f);
    // The single entry is the floor; a contact with B would add a second one.
    ASSERT_EQ(probe->entries.size(), 1u);
    EXPECT_EQ(probe->entries[0].collision.gameObject->Name(), "Floor");
    EXPECT_TRUE(joint->IsActive());

    // A ragdoll limb: a cone-twist joint keeps the anchor shared when the parent is thrown.
    Rigidbody* upper = MakeBox("Upper", {5, 3, 0}, {0.3f, 1, 0.3f}, 2.0f);
    Rigidbody* lower = MakeBox("Lower", {5, 2, 0}, {0.3f, 1, 0.3f}, 1.0f);
    auto* knee = lower->gameObject().AddComponent<CharacterJoint>();
    knee->SetConnectedBody(upper);
    // Half a metre above Lower's centre is height 2.5, which is also Upper's bottom end, so the
    // joint starts without a gap.
    knee->SetAnchor({0, 0.5f, 0});
    knee->SetAxis({0, 1, 0});
    knee->SetSwingAxis({1, 0, 0});
    knee->SetLimits(10, 45, 45);
    engine->Tick();
    upper->AddForce({0, 5, 4}, ForceMode::VelocityChange);
    engine->RunFrames(60);
    Vector3 top = lower->transform().TransformPoint({0, 0.5f, 0});
    Vector3 bottom = upper->transform().TransformPoint({0, -0.5f, 0});
    EXPECT_LT(Vector3::Distance(top, bottom), 0.05f);
    EXPECT_LE(Vector3::Angle(upper->transform().Up(), lower->transform().Up()), 60.0f)
        << "within the swing cone";

    // Destroying the connected body leaves the joint tied to the world (no dangling body).
    Object::Destroy(&upper->gameObject());
    // Steps have to run after the destruction, so that the joint is simulated without its former
    // partner.
    engine->RunFrames(30);
    EXPECT_TRUE(knee->IsActive());
}

}  // namespace
