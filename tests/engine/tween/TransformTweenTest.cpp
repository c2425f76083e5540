/*
 * Checks tweens that move, turn, scale, punch and shake a transform, and those that drive a camera
 * or a material. The child sits under a parent that is shifted and turned by 90 degrees, so mixing
 * up local and world values gives a wrong result. Rotations are judged by the path travelled as
 * well as the final pose, since a full turn ends where it began. Tweens advance only as the engine
 * ticks.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/tween/RenderTween.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTweenTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        parent = &GameObject::Create("parent")->transform();
        parent->SetPosition({10, 0, 0});
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        t = &GameObject::Create("child", parent)->transform();
    }
    // Runs frame by frame and adds up the turn of the child's world forward axis about world
    // up, in degrees (positive turns +Z towards +X).
    float TotalYaw(float seconds) {
        float total = 0.0f;
        Vector3 prev = t->Forward();
        // Adding 0.5 rounds to the nearest frame count, so a quotient just under a whole number
        // does not lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            engine->Tick();
            Vector3 now = t->Forward();
            float step = std::atan2(now.x, now.z) - std::atan2(prev.x, prev.z);
            // The difference of two atan2 angles jumps by 360 degrees where the heading crosses
            // ±180. DeltaAngle wraps it back, which holds as long as a frame turns less than 180
            // degrees; 720 degrees over 32 frames is 22.5 each.
            total += Mathf::DeltaAngle(0.0f, step * Mathf::Rad2Deg);
            prev = now;
        }
        return total;
    }

    Transform* parent = nullptr;
    Transform* t = nullptr;
};

TEST_F(TransformTweenTest, PositionsAndScale) {
    t->SetLocalPosition({1, 2, 3});
    // The target is a world position, so the parent's offset and turn must be undone on the way to
    // the local one.
    TransformTween::Move(*t, {10, 5, 0}, 1.0f).SetEase(Ease::Linear);
    Run(1.0f);
    ExpectNear(t->Position(), {10, 5, 0});

    TransformTween::LocalMoveY(*t, 7.0f, 0.5f);
    // Written after the tween was made: a tween that stored the whole vector would put x and z
    // back to 1 and 3 or to their old values.
    t->SetLocalPosition({4, t->LocalPosition().y, 6});  // the other axes move meanwhile
    Run(0.5f);
    ExpectNear(t->LocalPosition(), {4, 7, 6});

    // The single number applies to each axis, from 1 to 2, so half the time gives 1.5.
    TransformTween::Scale(*t, 2.0f, 0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    ExpectNear(t->LocalScale(), {1.5f, 1.5f, 1.5f});
    Run(0.25f);
    ExpectNear(t->LocalScale(), {2, 2, 2});
}

// One rotation and the signed turn it should make. The turn is kept apart from the end value
// because the mode decides the way round: 270 degrees is a turn of -90 in Fast mode and +270 in
// FastBeyond360.
struct RotateCase {
    RotateMode mode;
    bool local;
    Vector3 start;  // local Euler angles before the tween
    Vector3 euler;  // the tween's end value
    float yaw;      // the world turn about up the tween makes
};

TEST_F(TransformTweenTest, RotateModesTurnAsDescribed) {
    // Fast takes the shorter way, so 720 makes no turn at all. FastBeyond360 covers the plain
    // difference of the Euler angles: from 90 to -180 is -270. The Add modes take the value as a
    // turn on top of the start, so 400 from 30 is still 400.
    const RotateCase cases[] = {
        {RotateMode::Fast, true, {0, 0, 0}, {0, 720, 0}, 0.0f},
        {RotateMode::FastBeyond360, true, {0, 0, 0}, {0, 720, 0}, 720.0f},
        {RotateMode::Fast, true, {0, 0, 0}, {0, 270, 0}, -90.0f},
        {RotateMode::FastBeyond360, true, {0, 0, 0}, {0, 270, 0}, 270.0f},
        {RotateMode::FastBeyond360, true, {0, 90, 0}, {0, -180, 0}, -270.0f},
        {RotateMode::Fast, false, {0, 0, 0}, {0, 45, 0}, -45.0f},  // world 90 → 45
        {RotateMode::WorldAxisAdd, true, {0, 30, 0}, {0, 400, 0}, 400.0f},
        {RotateMode::LocalAxisAdd, false, {0, 30, 0}, {0, -500, 0}, -500.0f},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " to " << c.euler.y);
        // Clears out the previous row's tween before the start pose is set.
        Fresh();
        t->SetLocalEulerAngles(c.start);
        Quaternion before = t->Rotation();
        TweenHandle h = c.local ? TransformTween::LocalRotate(*t, c.euler, 1.0f, c.mode)
                                : TransformTween::Rotate(*t, c.euler, 1.0f, c.mode);
        h.SetEase(Ease::Linear);
        EXPECT_NEAR(TotalYaw(1.0f), c.yaw, 0.05f);
        // TotalYaw sees only the heading, so the whole pose is compared too. Multiplying from the
        // left turns about the world's up axis.
        Quaternion expected = Quaternion::AngleAxis(c.yaw, Vector3::Up()) * before;
        EXPECT_NEAR(Quaternion::Angle(t->Rotation(), expected), 0.0f, 0.05f);
    }
}

TEST_F(TransformTweenTest, AddModesTurnAboutWorldOrOwnAxes) {
    // Rolled on its side under a tilted parent: neither the parent's up nor the child's own up
    // is the world's.
    parent->SetRotation(Quaternion::Euler(30, 90, 0));
    t->SetLocalEulerAngles({0, 0, 90});
    Quaternion before = t->Rotation();
    TransformTween::LocalRotate(*t, {0, 90, 0}, 0.5f, RotateMode::WorldAxisAdd);
    Run(0.5f);
    // A turn about a world axis multiplies from the left, and one about the child's own axis,
    // further down, from the right. With the child tilted the two give different poses, so
    // swapping them would fail.
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::AngleAxis(90, Vector3::Up()) * before),
                0.0f, 0.05f);
    // The second tween adds to where the first one ended, so the reference is taken anew.
    before = t->Rotation();
    TransformTween::Rotate(*t, {0, 90, 0}, 0.5f, RotateMode::LocalAxisAdd);
    Run(0.5f);
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), before * Quaternion::AngleAxis(90, Vector3::Up())),
                0.0f, 0.05f);
}

TEST_F(TransformTweenTest, QuaternionRotationTakesTheShortArc) {
    // The short arc to 270 degrees is -90, so half the time makes -45.
    TransformTween::LocalRotateQuaternion(*t, Quaternion::Euler(0, 270, 0), 1.0f)
        .SetEase(Ease::Linear);
    EXPECT_NEAR(TotalYaw(0.5f), -45.0f, 0.05f);
    // The first tween still has 0.5 s to go, and both end in the same pose: local 270 under the
    // parent's 90 is the world's identity. Which of the two writes last does not matter.
    TransformTween::RotateQuaternion(*t, Quaternion::Euler(0, 0, 0), 0.5f);
    Run(0.5f);
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::Identity()), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, PunchSwingsAndReturns) {
    t->SetLocalPosition({1, 1, 1});
    TransformTween::PunchPosition(*t, {0, 2, 0}, 1.0f, 4, 0.5f);
    // Four segments of 0.25 s: +2, -0.5 × 2 × 2/3, +2 × 1/3, then back to the start.
    Run(0.25f);
    ExpectNear(t->LocalPosition(), {1, 3, 1});
    Run(0.25f);
    ExpectNear(t->LocalPosition(), {1, 1 - 2.0f / 3.0f, 1});
    Run(0.5f);
    ExpectNear(t->LocalPosition(), {1, 1, 1});
    EXPECT_FALSE(Tweens::IsTweening(t));

    // Two segments of 0.25 s: out by the full punch, 1 + 1 = 2, then back to 1.
    TransformTween::PunchScale(*t, {1, 1, 1}, 0.5f, 2);
    Run(0.25f);
    ExpectNear(t->LocalScale(), {2, 2, 2});
    Run(0.25f);
    ExpectNear(t->LocalScale(), {1, 1, 1});
}

TEST_F(TransformTweenTest, ShakeStaysWithinStrengthAndEndsAtTheStart) {
    auto shakeRun = [this](uint32_t seed) {
        // The shake draws on this random stream, so the seed must be set before the tween is made
        // and run.
        Random::InitState(seed);
        t->SetLocalRotation(Quaternion::Euler(10, 20, 0));
        Quaternion base = t->LocalRotation();
        TransformTween::ShakeRotation(*t, 0.5f, {0, 0, 12}, 20, 90.0f, true).SetLoops(2);
        std::vector<float> angles;
        float peak = 0.0f;
        // Two loops of 0.5 s take 32 frames, so the last tick lands on the end, where the rotation
        // must be back at the base.
        for (int i = 0; i < 32; ++i) {
            engine->Tick();
            float a = Quaternion::Angle(t->LocalRotation(), base);
            peak = std::max(peak, a);
            angles.push_back(a);
        }
        EXPECT_LE(peak, 12.0f + 1e-3f);
        // The lower limit rules out a shake that hardly moves, which would pass the other checks.
        EXPECT_GT(peak, 1.0f);
        EXPECT_NEAR(Quaternion::Angle(t->LocalRotation(), base), 0.0f, 1e-3f);
        return angles;
    };
    std::vector<float> first = shakeRun(5);
    EXPECT_EQ(first, shakeRun(5)) << "the same seed shakes the same way";
    EXPECT_NE(first, shakeRun(6));

    t->SetLocalPosition({0, 0, 0});
    TransformTween::ShakePosition(*t, 0.5f, {1, 0, 0}, 10, 90.0f, false);
    float peak = 0.0f;
    for (int i = 0; i < 16; ++i) {
        engine->Tick();
        Vector3 p = t->LocalPosition();
        // An axis with zero strength must not move at all, hence the exact comparison.
        EXPECT_EQ(p.y, 0.0f);
        peak = std::max(peak, std::fabs(p.x));
    }
    EXPECT_LE(peak, 1.0f + 1e-5f);
    ExpectNear(t->LocalPosition(), {0, 0, 0});
}

TEST_F(TransformTweenTest, CameraFieldOfViewOvershootsWithOutBack) {
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    RenderTween::FieldOfView(*cam, 80.0f, 1.0f).SetEase(Ease::OutBack);
    float peak = 0.0f;
    // 32 frames cover the whole second. The peak is 60 + 20 × 1.1 = 82, and the end is exactly 80.
    for (int i = 0; i < 32; ++i) {
        engine->Tick();
        peak = std::max(peak, cam->fieldOfView);
    }
    EXPECT_NEAR(peak, 82.0f, 0.05f) << "OutBack peaks 10 % of the change past the end";
    EXPECT_EQ(cam->fieldOfView, 80.0f);
    EXPECT_FALSE(Tweens::IsTweening(cam));
}

TEST_F(TransformTweenTest, MaterialColourYoyoFlashAndFreedMaterial) {
    auto m = Material::Create();
    // The tween starts from the colour the material has, so this is also where the yoyo must come
    // back to.
    m->SetColor("_EmissionColor", Color(0, 0, 0, 1));
    RenderTween::MaterialColor(m, "_EmissionColor", Color(0.5f, 0.5f, 0.5f, 1), 0.125f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    Run(0.125f);
    EXPECT_FLOAT_EQ(m->GetColor("_EmissionColor").r, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(m.get())) << "found by the raw material too";
    Run(0.125f);
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color(0, 0, 0, 1));

    TweenHandle h = RenderTween::MaterialColor(m, Color::Red(), 1.0f);
    Run(0.25f);
    // Drops the test's reference while the tween is running. The tween must not keep the material
    // alive, and it ends once the material is gone.
    m.reset();
    Run(0.25f);
    EXPECT_FALSE(h.IsActive());
}

}  // namespace
