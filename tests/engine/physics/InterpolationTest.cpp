/*
 * Checks which pose is drawn and which one game code sees when frames and physics steps differ in
 * length. DrawProbe samples its target during Render, while the tests read the same transform
 * between frames and compare both with the simulated position. The probe's target has to be set
 * before the next frame runs, because Render uses it unchecked. The last test turns to kinematic
 * bodies and runs one step per frame.
 */
#include "engine/core/EngineModule.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// Reads the transform the way the renderer does, in the Render stage.
class DrawProbe : public EngineModule {
public:
    Transform* target = nullptr;
    std::vector<Vector3> drawn;
    void Render() override { drawn.push_back(target->Position()); }
};

class InterpolationTest : public PhysicsTest {
protected:
    void SetUp() override { MakeEngine(0.01f); }  // two frames per physics step
};

TEST_F(InterpolationTest, DrawnPoseBlendsTheLastTwoStepsAndGameCodeSeesTheSimulation) {
    Rigidbody* ball = MakeSphere("Ball", {0, 5, 0}, 0.25f, 1.0f);
    ball->SetUseGravity(false);
    ball->SetVelocity({10, 0, 0});
    auto& probe = engine->Module<DrawProbe>();
    probe.target = &ball->transform();
    engine->RunFrames(8);  // four steps

    for (int frame = 0; frame < 4; ++frame) {
        engine->Tick();
        float sim = ball->SimulatedPosition().x;
        EXPECT_FLOAT_EQ(ball->transform().Position().x, sim)
            << "outside drawing the transform holds the simulated pose";
        // A frame that ran a step draws the previous step's pose; the next one draws halfway.
        bool stepped = frame % 2 == 1;
        // At 10 m/s a 0.02 s step covers 0.2 m. After the warm-up sim is 0.8, so frame 0, without
        // a step, draws 0.7. Frame 1 steps to 1.0 and draws 0.8.
        float expected = stepped ? sim - 0.2f : sim - 0.1f;
        EXPECT_NEAR(probe.drawn.back().x, expected, 1e-4f) << "frame " << frame;
    }

    ball->SetInterpolation(RigidbodyInterpolation::None);
    // This is the 13th frame and runs no step, so a blended pose would still lag by 0.1 m.
    engine->Tick();
    EXPECT_FLOAT_EQ(probe.drawn.back().x, ball->SimulatedPosition().x);
}

TEST_F(InterpolationTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody* ball = MakeSphere("Ball", {0, 5, 0}, 0.25f, 1.0f);
    ball->SetUseGravity(false);
    ball->SetVelocity({10, 0, 0});
    engine->RunFrames(5);
    ball->transform().SetPosition({-20, 1, 3});
    engine->RunFrames(2);  // one step
    EXPECT_NEAR(ball->SimulatedPosition().x, -20 + 0.2f, 1e-4f);
    EXPECT_NEAR(ball->SimulatedPosition().y, 1, 1e-5f);
    EXPECT_NEAR(ball->Velocity().x, 10, 1e-4f);
    auto& probe = engine->Module<DrawProbe>();
    probe.target = &ball->transform();
    // The eighth frame runs the fourth step, so the drawn pose is the one from the step before,
    // about -19.8.
    engine->Tick();
    EXPECT_GT(probe.drawn.back().x, -20.0f) << "no blend back across the jump";
}

TEST_F(InterpolationTest, KinematicBodyFollowsItsTransformAndPushes) {
    // Replaces the engine from SetUp, so it must come before any object is made.
    MakeEngine(0.02f);
    Rigidbody* platform = MakeBox("Platform", {0, 0, 0}, {4, 0.5f, 4}, 1.0f);
    platform->SetIsKinematic(true);
    Rigidbody* box = MakeBox("Box", {0, 0.75f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    engine->RunFrames(5);
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 0.02 m lift the platform by 1 m. Its top ends at 1.25, which puts the
        // centre of the 0.5 m box at 1.5.
        platform->transform().Translate({0, 0.02f, 0});
        engine->Tick();
    }
    EXPECT_NEAR(platform->transform().Position().y, 1.0f, 1e-4f)
        << "nothing but its transform moves it";
    EXPECT_NEAR(box->transform().Position().y, 1.5f, 0.05f) << "the box rode up on it";
    platform->SetIsKinematic(false);
    engine->RunFrames(50);
    EXPECT_LT(platform->transform().Position().y, -3.0f) << "dynamic again, it falls";
}

}  // namespace
