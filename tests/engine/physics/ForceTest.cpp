#include "engine/physics/ForceMode.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class ForceTest : public PhysicsTest {
protected:
    // A weightless 2 kg ball far from everything.
    Rigidbody* FreeBall(const Vector3& at) {
        Rigidbody* rb = MakeSphere("Ball", at, 0.25f, 2.0f);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        return rb;
    }
};

TEST_F(ForceTest, ForceModesScaleByMassAndTimeAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, for 10 units on 2 kg
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody* rb = FreeBall({x += 10, 5, 0});
        engine->Tick();
        rb->AddForce({10, 0, 0}, c.mode);
        engine->Tick();
        EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        engine->Tick();
        EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f) << "forces last one step";
    }
}

TEST_F(ForceTest, ExplosionFallsOffLinearlyToNothingAtTheRadius) {
    const float force = 12.0f, radius = 4.0f;
    const Vector3 centre{0, 10, 0};
    struct Case {
        Vector3 offset;
        float share;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1.0f},
        {{radius / 2, 0, 0}, 0.5f},
        {{0, 0, -radius / 2}, 0.5f},
        {{radius * 0.75f, 0, 0}, 0.25f},
        {{radius * 1.5f, 0, 0}, 0.0f},
        {{radius, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = FreeBall(centre + c.offset);
        engine->Tick();
        rb->AddExplosionForce(force, centre, radius, 0.0f, ForceMode::Impulse);
        Vector3 v = rb->Velocity();
        EXPECT_NEAR(v.Magnitude(), force * c.share / 2.0f, 1e-4f)
            << c.offset.x << "," << c.offset.z;
        if (c.share > 0 && c.offset.SqrMagnitude() > 0) {
            EXPECT_NEAR(Vector3::Distance(v.Normalized(), c.offset.Normalized()), 0, 1e-4f)
                << "pushed away from the centre";
        }
        if (c.offset.SqrMagnitude() == 0) {
            EXPECT_GT(v.y, 0) << "a body at the centre goes straight up";
        }
        Object::Destroy(&rb->gameObject());
    }
}

TEST_F(ForceTest, UpwardsModifierLowersTheCentreForTheDirectionOnly) {
    Rigidbody* rb = FreeBall({2, 10, 0});
    engine->Tick();
    rb->AddExplosionForce(10.0f, {0, 10, 0}, 4.0f, 2.0f, ForceMode::Impulse);
    Vector3 v = rb->Velocity();
    EXPECT_NEAR(v.Magnitude(), 10.0f * 0.5f / 2.0f, 1e-4f)
        << "fall-off measured from the real centre";
    EXPECT_NEAR(v.x, v.y, 1e-4f) << "direction from the centre lowered by 2 m: 45 degrees up";
    // As a force (the game's blasts) the push acts over the next step.
    Rigidbody* other = FreeBall({-2, 10, 0});
    engine->Tick();
    other->AddExplosionForce(10.0f, {0, 10, 0}, 4.0f, 0.0f, ForceMode::Force);
    EXPECT_FLOAT_EQ(other->Velocity().x, 0.0f);
    engine->Tick();
    EXPECT_NEAR(other->Velocity().x, -10.0f * 0.5f / 2.0f * 0.02f, 1e-5f);
}

TEST_F(ForceTest, FrozenAxesAndCentreOfMassShapeTheResponse) {
    Rigidbody* rail = FreeBall({0, 5, 0});
    rail->SetConstraints(RigidbodyConstraints::FreezePositionX |
                         RigidbodyConstraints::FreezeRotation);
    rail->AddForce({4, 4, 0}, ForceMode::VelocityChange);
    rail->AddTorque({0, 90, 0}, ForceMode::VelocityChange);
    engine->Tick();
    EXPECT_FLOAT_EQ(rail->Velocity().x, 0.0f);
    EXPECT_NEAR(rail->Velocity().y, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rail->AngularVelocity().Magnitude(), 0.0f);

    Rigidbody* spinner = FreeBall({5, 5, 0});
    spinner->AddTorque({0, 90, 0}, ForceMode::VelocityChange);
    engine->Tick();
    EXPECT_NEAR(spinner->AngularVelocity().y, 90.0f, 1e-3f) << "degrees per second";
    engine->RunSeconds(1.0f);
    EXPECT_NEAR(spinner->transform().EulerAngles().y, 51 * 90.0f * 0.02f, 0.1f)
        << "51 steps at 90°/s, no drag";

    // A push at the centre of mass moves without turning; the centre can be moved off the origin.
    Rigidbody* offset = FreeBall({10, 5, 0});
    offset->SetCenterOfMass({0, 0.2f, 0});
    EXPECT_NEAR(offset->WorldCenterOfMass().y, 5.2f, 1e-5f);
    offset->AddForceAtPosition({0, 0, 1}, {10, 5.2f, 0}, ForceMode::Impulse);
    engine->Tick();
    EXPECT_NEAR(offset->AngularVelocity().Magnitude(), 0.0f, 1e-4f);
    offset->AddForceAtPosition({0, 0, 1}, {10, 5.0f, 0}, ForceMode::Impulse);
    engine->Tick();
    EXPECT_GT(offset->AngularVelocity().Magnitude(), 1.0f) << "below the centre it turns";
}

TEST_F(ForceTest, SleepingBodiesWakeWhenPushed) {
    MakeFloor();
    Rigidbody* box = MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    engine->RunFrames(10);
    box->Sleep();
    engine->Tick();
    EXPECT_TRUE(box->IsSleeping());
    box->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(box->IsSleeping());
    engine->RunFrames(10);
    EXPECT_GT(box->transform().Position().y, 0.8f);
}

TEST_F(ForceTest, ForcesOnABodyNotYetBuiltUseItsOwnMassAndAddUp) {
    // A piece made and pushed in the same frame: the pushes must use its own mass (2 kg, not the
    // default 1 kg) and all reach the step.
    Rigidbody* piece = FreeBall({0, 5, 0});
    piece->AddForce({4, 0, 0}, ForceMode::Impulse);
    piece->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    piece->AddForce({10, 0, 0}, ForceMode::Force);
    piece->AddTorque({0, 90, 0}, ForceMode::VelocityChange);
    engine->Tick();
    EXPECT_NEAR(piece->Velocity().x, 4.0f / 2.0f + 10.0f / 2.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(piece->Velocity().z, 3.0f, 1e-4f);
    EXPECT_NEAR(piece->AngularVelocity().y, 90.0f, 1e-3f);

    // Reading or setting the motion before the step sees the pushes made so far.
    Rigidbody* read = FreeBall({5, 5, 0});
    engine->Tick();
    read->AddForce({0, 6, 0}, ForceMode::Impulse);
    EXPECT_NEAR(read->Velocity().y, 3.0f, 1e-5f) << "an impulse acts at once";
    read->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    read->SetVelocity({1, 0, 0});
    engine->Tick();
    EXPECT_NEAR(read->Velocity().y, 0.0f, 1e-5f) << "a later SetVelocity wins";
    EXPECT_NEAR(read->Velocity().x, 1.0f, 1e-5f);

    // A body disabled or destroyed after a push keeps none of it.
    Rigidbody* dropped = FreeBall({10, 5, 0});
    engine->Tick();
    dropped->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    dropped->SetEnabled(false);
    dropped->SetEnabled(true);
    Rigidbody* gone = FreeBall({15, 5, 0});
    gone->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    Object::Destroy(&gone->gameObject());
    engine->Tick();
    EXPECT_NEAR(dropped->Velocity().y, 0.0f, 1e-5f);
}

TEST_F(ForceTest, PushesWaitForTheStepButActAsIfAppliedAtOnce) {
    // Two twins get the same pushes; one has its velocity read after each, which applies its
    // waiting pushes there and then. Both must end bit for bit alike: the pushes keep their
    // order and their rounding (a moving body, pushes of mixed kinds and sizes).
    Rigidbody* eager = FreeBall({0, 5, 0});
    Rigidbody* waiting = FreeBall({5, 5, 0});
    engine->Tick();
    for (Rigidbody* rb : {eager, waiting}) rb->SetVelocity({1.234567f, -0.3f, 7.7f});
    struct Push {
        Vector3 value;
        ForceMode mode;
    };
    const Push pushes[] = {
        {{0.1f, 0.2f, 0.3f}, ForceMode::VelocityChange}, {{3.3f, 0, -1.7f}, ForceMode::Force},
        {{0.7f, 0.01f, 0}, ForceMode::Impulse},          {{1e-3f, 5, 0}, ForceMode::VelocityChange},
        {{-2.2f, 0.4f, 9}, ForceMode::Acceleration},     {{0.3f, 0.3f, 0.3f}, ForceMode::Force},
    };
    for (const Push& p : pushes) {
        eager->AddForce(p.value, p.mode);
        (void)eager->Velocity();
        waiting->AddForce(p.value, p.mode);
    }
    engine->Tick();
    const Vector3 a = eager->Velocity(), b = waiting->Velocity();
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);

    // An impulse counts with the mass the body has when it is given; a body turned kinematic
    // and back before the step starts at rest, as the switch to dynamic always does.
    Rigidbody* heavier = FreeBall({10, 5, 0});
    Rigidbody* switched = FreeBall({15, 5, 0});
    engine->Tick();
    heavier->AddForce({0, 4, 0}, ForceMode::Impulse);
    heavier->SetMass(8.0f);
    switched->AddForce({0, 4, 0}, ForceMode::VelocityChange);
    switched->SetIsKinematic(true);
    switched->SetIsKinematic(false);
    engine->Tick();
    EXPECT_NEAR(heavier->Velocity().y, 4.0f / 2.0f, 1e-5f) << "2 kg at the call";
    EXPECT_NEAR(switched->Velocity().y, 0.0f, 1e-6f);
}

}  // namespace
