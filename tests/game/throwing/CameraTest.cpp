/*
 * Checks how the camera rig follows the player, shakes, zooms and returns to its base. Position
 * belongs to the rig while rotation is read from the camera's own transform, so the tests disturb
 * and measure the two separately. Each disturbs the view first, lets frames pass, and then
 * compares it with values recorded earlier.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"
#include "game/throwing/CustomCamera.h"
#include "game/throwing/Player.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

using CameraTest = ThrowingFixture;

TEST_F(CameraTest, TheRigClosesOnItsFollowPointAtItsSpeed) {
    Start();
    CustomCamera* cam = rig.cameraRig;
    ASSERT_EQ(CustomCamera::instance(), cam);
    EXPECT_FLOAT_EQ(cam->speed, 5.0f);
    // The follow point is the player's position plus the rig's offset. The share closed per frame
    // is speed times frame time: 5 * 0.1 = 0.5, while 5 * 0.25 = 1.25 stops at the whole distance.
    const Vector3 follow = rig.player->transform().Position() + cam->offset();
    struct Case {
        float frameSeconds, remaining;
    };
    // A frame of 0.1 s closes half the distance, one of 0.25 s all of it.
    for (Case c : {Case{0.1f, 0.5f}, Case{0.25f, 0.0f}}) {
        SCOPED_TRACE(c.frameSeconds);
        cam->transform().SetPosition(follow + Vector3{1.0f, 0.0f, 0.0f});
        // A normal frame lasts 1/60 s, so a scale of 6 makes it 0.1 s and a scale of 15 makes it
        // 0.25 s.
        Time::SetTimeScale(c.frameSeconds * 60.0f);
        Frames(1);
        Time::SetTimeScale(1.0f);
        EXPECT_NEAR(Vector3::Distance(cam->transform().Position(), follow), c.remaining, 1e-3f);
    }
}

TEST_F(CameraTest, AResetDuringAShakeLeavesTheCameraAtItsBase) {
    Start();
    CustomCamera* cam = rig.cameraRig;
    Transform& view = camera->transform();
    const Quaternion base = view.LocalRotation();
    cam->Shake(2.0f, {8.0f, 8.0f, 8.0f}, 12, true, 1);
    Frames(10);
    // Without a visible turn here, the check after the reset would pass even if the shake had
    // never run.
    ASSERT_GT(Quaternion::Angle(view.LocalRotation(), base), 0.5f);
    cam->transform().SetPosition(cam->transform().Position() + Vector3{0.0f, 0.3f, 0.0f});
    gm->Reset();
    Seconds(0.3f);
    EXPECT_LT(Quaternion::Angle(view.LocalRotation(), base), 1e-3f);
    EXPECT_LT(Vector3::Distance(cam->transform().Position(), cam->basePos()), 1e-4f);
}

TEST_F(CameraTest, TheFieldOfViewComesBackWithAnOvershoot) {
    Start();
    CustomCamera* cam = rig.cameraRig;
    Camera* view = cam->mainCam.Get();
    const float start = view->fieldOfView;
    cam->ChangeFOV(80.0f, 1.0f);
    Seconds(1.05f);
    EXPECT_NEAR(view->fieldOfView, 80.0f, 1e-3f);
    cam->ResetFOV();
    float lowest = view->fieldOfView;
    // Fifty frames are about 0.83 s, enough to cover the 0.75 s return and to catch its lowest
    // value on the way.
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        lowest = std::min(lowest, view->fieldOfView);
    }
    EXPECT_LT(lowest, start - 0.5f) << "OutBack overshoots";
    EXPECT_NEAR(view->fieldOfView, start, 1e-3f) << "back within 0.75 s";
    gm->Reset();
    Seconds(0.4f);
    EXPECT_NEAR(view->fieldOfView, start, 1e-3f);
}

TEST_F(CameraTest, UpdateCamMakesTheCurrentPlacementTheNewBase) {
    Start();
    CustomCamera* cam = rig.cameraRig;
    const Vector3 moved = cam->transform().Position() + Vector3{0.5f, 0.2f, -0.4f};
    cam->transform().SetPosition(moved);
    camera->transform().SetLocalRotation(Quaternion::Euler(20.0f, 0.0f, 0.0f));
    cam->UpdateCam();
    // With the old offset the rig would drift back by a twelfth of the distance per frame, about a
    // third of it in five frames.
    Frames(5);
    EXPECT_LT(Vector3::Distance(cam->transform().Position(), moved), 1e-4f)
        << "the offset moved with it";
    // The view is turned away from the new base, so the reset has to restore the 20 degrees and
    // cannot merely find them.
    camera->transform().SetLocalRotation(Quaternion::Identity());
    gm->Reset();
    Seconds(0.4f);
    EXPECT_LT(Vector3::Distance(cam->transform().Position(), moved), 1e-4f);
    EXPECT_LT(Quaternion::Angle(camera->transform().LocalRotation(),
                                Quaternion::Euler(20.0f, 0.0f, 0.0f)),
              1e-3f);
}

}  // namespace
