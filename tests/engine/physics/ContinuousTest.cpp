/*
 * Fires the same ball at a thin wall under three collision detection modes, each in a new engine,
 * and checks both where the ball ends and whether the wall's probe recorded a contact.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class ContinuousTest : public PhysicsTest {};

// A 5 cm ball at 150 m/s covers 3 m per step; the wall is 2 cm thick.
TEST_F(ContinuousTest, SweptDetectionStopsAFastSmallBallThatDiscreteLetsThrough) {
    struct Case {
        CollisionDetectionMode mode;
        bool stopped;
    };
    const Case cases[] = {
        {CollisionDetectionMode::Discrete, false},
        {CollisionDetectionMode::Continuous, true},
        {CollisionDetectionMode::ContinuousDynamic, true},
    };
    for (const Case& c : cases) {
        MakeEngine(0.02f);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition({0, 0, 10});
        wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.02f});
        auto* wallProbe = wall->AddComponent<ContactProbe>();
        // The start is chosen so that no step ends in the wall: the centre goes 0.3, 3.3, 6.3,
        // 9.3, 12.3, while the wall spans only 9.99 to 10.01. Only a sweep between steps can find
        // it.
        Rigidbody* ball = MakeSphere("Ball", {0, 0, 0.3f}, 0.05f, 0.1f);
        ball->SetUseGravity(false);
        ball->SetCollisionDetection(c.mode);
        ball->SetVelocity({0, 0, 150});
        engine->RunFrames(10);
        float z = ball->transform().Position().z;
        if (c.stopped) {
            EXPECT_LT(z, 10.0f) << "mode " << static_cast<int>(c.mode) << " stays on the near side";
            EXPECT_EQ(wallProbe->entries.size(), 1u);
        } else {
            EXPECT_GT(z, 20.0f) << "discrete detection tunnels through";
            EXPECT_TRUE(wallProbe->entries.empty());
        }
    }
}

}  // namespace
