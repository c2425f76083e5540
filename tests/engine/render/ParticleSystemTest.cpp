/*
 * Steps a headless engine in fixed 0.05 s frames and checks particle counts, motion and the quads
 * built for drawing. The fixture builds an engine before each test body, since objects are created
 * inside a running engine. Particles come either from Play followed by RunFrames, or straight from
 * Emit, whose particles can be read without running a frame. The quad tests stand in for the
 * camera by passing its position and axes to AppendQuads, so no renderer takes part. The curve
 * test works on plain values and needs no engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GpuVertex.h"
#include "engine/render/ParticleSystem.h"

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEngine(11); }
    // Destroys the old engine before building the next, so two never exist at once; assigning
    // alone would construct the second while the first was still alive.
    void MakeEngine(uint32_t seed) {
        engine.reset();
        EngineConfig cfg;
        cfg.fixedFrameTime = 0.05f;
        cfg.seed = seed;
        cfg.headless = true;
        engine = std::make_unique<Engine>(cfg);
    }
    ParticleSystem* Make(const std::string& name = "FX", Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        // Equal ends make the range a fixed value. Five seconds outlasts the frames run by the
        // tests that keep it, so their counts do not change through age.
        ps->startLifetime = {5, 5};
        return ps;
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(ParticleSystemTest, BurstsRateAndLifetime) {
    ParticleSystem* ps = Make();
    ps->duration = 1.0f;
    ps->rateOverTime = 20.0f;
    ps->bursts = {{0.0f, 10, 10}, {0.5f, 5, 5}};
    ps->startLifetime = {1.5f, 1.5f};
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    engine->RunFrames(6);  // 0.3 s
    EXPECT_EQ(ps->ParticleCount(), 10 + 6);
    engine->RunFrames(6);  // 0.6 s: the second burst has fired
    EXPECT_EQ(ps->ParticleCount(), 10 + 12 + 5);
    engine->RunFrames(10);  // 1.1 s: the cycle ended, nothing more is emitted
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()) << "still playing while particles live";
    // The rate gives one particle per frame but stops at 1.0 s, so 22 frames yield 20 and not 22.
    // The oldest are 1.1 s old, still short of 1.5 s.
    EXPECT_EQ(ps->ParticleCount(), 10 + 20 + 5);
    engine->RunFrames(10);  // 1.6 s: the first burst and early ones are gone
    EXPECT_LT(ps->ParticleCount(), 10 + 20 + 5 - 10);
    EXPECT_GT(ps->ParticleCount(), 0);
    // Now at 2.6 s: even a particle born as the cycle ended at 1.0 s is past its 1.5 s life, and
    // with none left the system counts as finished.
    engine->RunFrames(20);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, GravityDragAndSpaces) {
    ParticleSystem* falling = Make("Falling");
    falling->startSpeed = {0, 0};
    falling->gravityModifier = 1.0f;
    falling->shape = ParticleShape::Point;
    falling->Emit(1);
    engine->RunFrames(20);  // 1 s
    const auto& p = falling->Particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // The exact fall is 4.905, but 20 steps of 0.05 s land about 0.25 above or below it, depending
    // on whether velocity or position is updated first. Velocity has no such error, so its
    // tolerance is tight.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.3f);

    ParticleSystem* slowed = Make("Slowed");
    slowed->startSpeed = {2, 2};
    slowed->drag = 1.0f;
    slowed->Emit(1);
    engine->RunFrames(10);
    // Half a second of drag 1 leaves about 0.6 of the speed, whether computed as a decay or
    // stepped, so 0.65 gives some room.
    EXPECT_LT(slowed->Particles()[0].velocity.Magnitude(), 2.0f * 0.65f);

    // Local particles ride along with their object; world particles stay where they were born.
    ParticleSystem* local = Make("Local");
    local->simulationSpace = ParticleSpace::Local;
    local->startSpeed = {0, 0};
    ParticleSystem* world = Make("World");
    world->startSpeed = {0, 0};
    local->Emit(3);
    world->Emit(3);
    Vector3 l0 = local->WorldPosition(local->Particles()[0]);
    Vector3 w0 = world->WorldPosition(world->Particles()[0]);
    local->transform().SetPosition({5, 0, 0});
    world->transform().SetPosition({5, 0, 0});
    EXPECT_NEAR(local->WorldPosition(local->Particles()[0]).x - l0.x, 5.0f, 1e-4f);
    EXPECT_EQ(world->WorldPosition(world->Particles()[0]), w0);
}

TEST_F(ParticleSystemTest, StopClearChildrenAndDeactivation) {
    ParticleSystem* parent = Make("Parent");
    ParticleSystem* child = Make("Child", &parent->transform());
    parent->rateOverTime = child->rateOverTime = 40.0f;
    parent->looping = child->looping = true;
    parent->Play();
    EXPECT_TRUE(child->IsPlaying()) << "Play starts the systems below";
    engine->RunFrames(5);
    int alive = child->ParticleCount();
    EXPECT_GT(alive, 0);
    parent->Stop();
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_FALSE(child->IsEmitting());
    // At 40 per second, two more frames would add four particles if the child were still emitting.
    engine->RunFrames(2);
    EXPECT_EQ(child->ParticleCount(), alive) << "stopping keeps live particles";
    parent->Clear();
    EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 0);

    parent->Play();
    engine->RunFrames(3);
    // Unlike Stop, deactivating the parent's object also drops live particles, and it reaches the
    // child's system too.
    parent->gameObject().SetActive(false);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_FALSE(child->IsPlaying());

    // playOnAwake starts a fresh effect from the first frame its object is active.
    GameObject* go = GameObject::Create("Spawned");
    ParticleSystem* spawned = go->AddComponent<ParticleSystem>();
    spawned->bursts = {{0.0f, 4, 4}};
    engine->RunFrames(1);
    EXPECT_TRUE(spawned->IsPlaying());
    EXPECT_EQ(spawned->ParticleCount(), 4);
    // Four particles after this toggle, rather than eight, show that the old ones were dropped
    // before the burst fired again.
    go->SetActive(false);
    go->SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(spawned->ParticleCount(), 4) << "reactivation plays it again from the start";
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    // Returns copies of the positions, because the next run replaces the engine. The seed can
    // affect both the burst count, 5 to 15, and the speeds.
    auto run = [this](uint32_t seed) {
        MakeEngine(seed);
        ParticleSystem* ps = Make();
        ps->shape = ParticleShape::Cone;
        ps->startSpeed = {1, 3};
        ps->bursts = {{0.0f, 5, 15}};
        ps->Play();
        engine->RunFrames(3);
        std::vector<Vector3> out;
        for (const auto& p : ps->Particles()) out.push_back(p.position);
        return out;
    };
    std::vector<Vector3> a = run(5), b = run(5), c = run(6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, QuadsFaceTheCameraAndBlendedOnesComeFarToNear) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Box;
    ps->boxSize = {0.5f, 0.5f, 20.0f};
    ps->startSpeed = {0, 0};
    ps->startSize = {0.4f, 0.4f};
    ps->startRotation = {0, 0};
    ps->transform().SetPosition({0, 0, 15});
    ps->Emit(12);
    ASSERT_EQ(ps->ParticleCount(), 12);
    // A camera at the origin looking along +Z.
    const Vector3 right = Vector3::Right(), up = Vector3::Up(), forward = Vector3::Forward();
    auto centreOf = [](const std::vector<GpuVertex>& q, size_t i) {
        Vector3 c;
        for (size_t k = 0; k < 4; ++k)
            c += Vector3{q[i * 4 + k].position[0], q[i * 4 + k].position[1],
                         q[i * 4 + k].position[2]};
        return c / 4.0f;
    };
    for (BlendMode blend : {BlendMode::AlphaBlend, BlendMode::Additive}) {
        ps->blend = blend;
        // Had AppendQuads replaced the contents, the size would be 48 instead of 4 + 48 = 52.
        std::vector<GpuVertex> quads(4);  // appended after what is there
        ASSERT_EQ(ps->AppendQuads({}, right, up, forward, quads), 12u);
        ASSERT_EQ(quads.size(), 4u + 12 * 4);
        quads.erase(quads.begin(), quads.begin() + 4);
        for (size_t i = 0; i < 12; ++i) {
            const GpuVertex* v = &quads[i * 4];
            // Corners 0 and 2 are diagonal, so one difference gives the width in x and the height
            // in y.
            Vector3 a{v[0].position[0], v[0].position[1], v[0].position[2]};
            Vector3 c{v[2].position[0], v[2].position[1], v[2].position[2]};
            EXPECT_NEAR(c.x - a.x, 0.4f, 1e-4f) << "the quad spans the size across the view";
            EXPECT_NEAR(c.y - a.y, 0.4f, 1e-4f);
            EXPECT_NEAR(c.z - a.z, 0.0f, 1e-4f) << "and lies flat to the camera";
            EXPECT_FLOAT_EQ(v[0].normal[2], -1.0f);
            if (blend == BlendMode::AlphaBlend && i > 0) {
                EXPECT_GE(centreOf(quads, i - 1).z, centreOf(quads, i).z) << "far to near";
            }
            // Adding light gives the same sum in any order, so these quads need no sorting and
            // quad i must still belong to particle i.
            if (blend == BlendMode::Additive) {
                EXPECT_NEAR(
                    Vector3::Distance(centreOf(quads, i), ps->WorldPosition(ps->Particles()[i])),
                    0.0f, 1e-4f)
                    << "added light keeps the particles' own order";
            }
        }
    }
}

TEST_F(ParticleSystemTest, QuadsFadeOutInTheLastMetreBeforeTheCamera) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Point;
    ps->startSpeed = {0, 0};
    ps->startSize = {0.2f, 0.2f};
    ps->startColor = ps->startColor2 = Color::White();
    const Vector3 right = Vector3::Right(), up = Vector3::Up(), forward = Vector3::Forward();
    // Camera positions along Z looking at a particle at the origin: (camera z, alpha).
    struct Case {
        float cameraZ;
        // A negative value means that no quad is expected.
        float alpha;
    };
    ps->Emit(1);
    // Seen from these cameras the particle's depth is 5, 0.6, 0.05 and -2: full strength, half
    // faded, too close to draw, and behind.
    for (Case c : {Case{-5.0f, 1.0f}, Case{-0.6f, 0.5f}, Case{-0.05f, -1.0f}, Case{2.0f, -1.0f}}) {
        std::vector<GpuVertex> quads;
        size_t n = ps->AppendQuads({0, 0, c.cameraZ}, right, up, forward, quads);
        if (c.alpha < 0.0f) {
            EXPECT_EQ(n, 0u) << "camera at z " << c.cameraZ << ": at or behind the lens";
            EXPECT_TRUE(quads.empty());
            continue;
        }
        ASSERT_EQ(n, 1u) << "camera at z " << c.cameraZ;
        EXPECT_NEAR(quads[0].color[3] / 255.0f, c.alpha, 0.01f) << "camera at z " << c.cameraZ;
    }
}

TEST(ParticleCurveTest, CurvesAndGradientsInterpolate) {
    // Keys are pairs of time and value. At 0.25, half way between the first two keys, the result
    // is half way from 1 to 3, so 2; at 0.75 it is half way from 3 to 0, so 1.5. Times outside the
    // keys take the nearest end value.
    ParticleCurve curve{{{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 0.0f}}};
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 1.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 0.0f);
    // A curve without keys gives 1, which leaves a value multiplied by it unchanged.
    EXPECT_FLOAT_EQ(ParticleCurve{}.Evaluate(0.3f), 1.0f);
    ParticleGradient g = ParticleGradient::Linear(Color(1, 0, 0, 1), Color(0, 0, 1, 0));
    Color mid = g.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
}

}  // namespace
