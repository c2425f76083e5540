#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsContacts.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, LandingBoxReportsTheStoppingImpulseToBothSides) {
    const float mass = 2.0f, drop = 3.0f;
    GameObject* floor = MakeFloor();
    auto* floorProbe = floor->AddComponent<ContactProbe>();
    Rigidbody* box = MakeBox("Box", {0, drop + 0.5f, 0}, {1, 1, 1}, mass);
    auto* boxProbe = box->gameObject().AddComponent<ContactProbe>();
    auto* velocities = box->gameObject().AddComponent<VelocityProbe>();
    engine->RunFrames(150);

    ASSERT_EQ(boxProbe->entries.size(), 1u) << "one landing, no bounce, no restarts while resting";
    ASSERT_EQ(floorProbe->entries.size(), 1u);
    const Collision& onBox = boxProbe->entries[0].collision;
    const Collision& onFloor = floorProbe->entries[0].collision;
    EXPECT_EQ(onBox.gameObject, floor);
    EXPECT_EQ(onBox.rigidbody, nullptr) << "the floor is static";
    EXPECT_EQ(onBox.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(onFloor.gameObject, &box->gameObject());
    EXPECT_EQ(onFloor.rigidbody, box);
    ASSERT_FALSE(onBox.contacts.empty());
    for (const ContactPoint& p : onBox.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "normals point from the floor to the box";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.thisCollider, box->gameObject().GetComponent<BoxCollider>());
    }
    EXPECT_NEAR(onFloor.contacts[0].normal.y, -1.0f, 1e-3f);

    // The speed at impact: the velocity read in the FixedUpdate of the contact step, which is
    // also what relativeVelocity reports; it matches free fall from the drop height.
    uint64_t step = boxProbe->entries[0].step;
    ASSERT_GE(velocities->velocities.size(), step);
    float v = -velocities->velocities[step - 1].y;
    EXPECT_NEAR(onBox.relativeVelocity.y, v, 1e-4f) << "floor velocity minus box velocity";
    EXPECT_NEAR(v, std::sqrt(2.0f * 9.81f * drop), 0.05f * v);

    // With no bounce the solver removes the impact momentum m·v, plus the m·g·dt that gravity
    // adds during the contact step itself: the impulse lies between the two.
    float j = onBox.impulse.Magnitude();
    EXPECT_GE(j, mass * v * 0.98f);
    EXPECT_LE(j, mass * (v + 9.81f * 0.02f) * 1.02f);
    EXPECT_GT(onBox.impulse.Normalized().y, 0.99f) << "the floor pushes the box up";
    EXPECT_NEAR(onFloor.impulse.x, -onBox.impulse.x, 1e-5f);
    EXPECT_NEAR(onFloor.impulse.y, -onBox.impulse.y, 1e-5f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f) << "it rests on the floor";
    EXPECT_TRUE(box->IsSleeping());
}

TEST_F(ContactTest, BouncinessAndFrictionOfTheTwoSidesAverage) {
    struct Case {
        float ballBounce, floorBounce;
        float reboundShare;  // of the impact speed
    };
    const Case bounces[] = {{0, 0, 0}, {1, 0, 0.5f}, {0.8f, 0.8f, 0.8f}};
    for (const Case& c : bounces) {
        MakeEngine(0.02f);
        MakeFloor()->GetComponent<Collider>()->SetBounciness(c.floorBounce);
        Rigidbody* ball = MakeSphere("Ball", {0, 2.3f, 0}, 0.3f, 1.0f);
        ball->gameObject().GetComponent<Collider>()->SetBounciness(c.ballBounce);
        auto* v = ball->gameObject().AddComponent<VelocityProbe>();
        engine->RunFrames(60);
        float impact = 0, rebound = 0;
        for (const Vector3& u : v->velocities)
            impact = std::min(impact, u.y), rebound = std::max(rebound, u.y);
        // Bullet adds a little push-out speed after a deep landing (a 12 cm step into the floor).
        EXPECT_NEAR(rebound, -impact * c.reboundShare, 0.08f * -impact)
            << c.ballBounce << "/" << c.floorBounce;
    }
    // A box sliding at 3 m/s: no friction on either side keeps it going, some friction stops it.
    const float frictions[][2] = {{0, 0}, {0.6f, 0.6f}, {0, 1.2f}};
    for (const auto& f : frictions) {
        MakeEngine(0.02f);
        MakeFloor()->GetComponent<Collider>()->SetFriction(f[1]);
        Rigidbody* box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
        box->gameObject().GetComponent<Collider>()->SetFriction(f[0]);
        engine->RunFrames(5);
        box->SetVelocity({3, 0, 0});
        engine->RunFrames(50);
        // μ = 0.6 stops it after v² / (2 μ g) = 0.76 m.
        if (f[0] + f[1] == 0)
            EXPECT_NEAR(box->Velocity().x, 3.0f, 0.01f);
        else
            EXPECT_NEAR(box->transform().Position().x, 9.0f / (2 * 0.6f * 9.81f), 0.1f)
                << f[0] << "/" << f[1];
    }
}

// Bullet drops the points of a resting pair now and then and makes them again a step later;
// that is the same contact, with the same weight on it, not a new impact. Here the box is held
// clear of the floor (every point gone) for some steps and put back a millimetre into it.
TEST_F(ContactTest, APairWithoutPointsForAStepOrTwoIsTheSameContact) {
    struct Case {
        int liftedSteps;
        size_t enters;  // on the box, the first landing included
    };
    const Case cases[] = {
        {1, 1}, {PhysicsContacts::kLostSteps, 1}, {PhysicsContacts::kLostSteps + 1, 2}, {10, 2}};
    for (const Case& c : cases) {
        MakeEngine(0.02f);
        GameObject* floor = MakeFloor();
        auto* floorProbe = floor->AddComponent<ContactProbe>();
        Rigidbody* box = MakeBox("Box", {0, 0.499f, 0}, {1, 1, 1}, 5.0f);
        auto* probe = box->gameObject().AddComponent<ContactProbe>();
        engine->RunFrames(20);
        ASSERT_EQ(probe->entries.size(), 1u) << c.liftedSteps;
        for (int i = 0; i < c.liftedSteps; ++i) {
            box->transform().SetPosition({0, 0.7f, 0});
            box->SetVelocity({});
            engine->RunFrames(1);
        }
        box->transform().SetPosition({0, 0.499f, 0});
        box->SetVelocity({});
        engine->RunFrames(20);
        EXPECT_EQ(probe->entries.size(), c.enters) << c.liftedSteps << " steps without points";
        EXPECT_EQ(floorProbe->entries.size(), c.enters) << c.liftedSteps;
        EXPECT_EQ(World().TouchingPairCount(), 1u) << "the pair touches again";
        if (c.enters == 2) {
            EXPECT_EQ(probe->entries[1].step, probe->entries[0].step + 20 + c.liftedSteps)
                << "a pair gone for longer starts again the step it comes back";
        }
    }
}

}  // namespace
