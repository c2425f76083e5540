/*
 * Checks the camera's conversions between world, screen and viewport, the choice of the main
 * camera, and culling. The conversions are tested as round trips: a world point goes to the screen
 * and comes back as a ray and as a point, within small tolerances. The numbers rely on the
 * fixture's 160 x 160 pixel target.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace {

class CameraTest : public RenderTest {};

// Removes from d its part along the ray and measures what is left. The direction must have unit
// length, and the ray counts as a line without ends, so a point behind the origin can also give
// zero.
float DistanceToRay(const Ray& r, const Vector3& p) {
    Vector3 d = p - r.origin;
    return (d - r.direction * Vector3::Dot(d, r.direction)).Magnitude();
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    camera->transform().SetPosition({1, 2, -4});
    camera->transform().SetEulerAngles({15, 20, 0});
    camera->fieldOfView = 55.0f;
    // The last point is half a unit from the camera, which tests the conversions at close range
    // too.
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 2.5f, 3}, {-2, -1, 6}, {1, 2, -3.5f}};
    for (const Vector3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        Vector3 s = camera->WorldToScreenPoint(p);
        Vector3 toP = p - camera->transform().Position();
        // Screen z is the depth along the view direction, not the straight distance to the point.
        EXPECT_NEAR(s.z, Vector3::Dot(toP, camera->transform().Forward()), 1e-3f);
        Ray ray = camera->ScreenPointToRay({s.x, s.y});
        EXPECT_LT(DistanceToRay(ray, p), 2e-3f);
        // Needed because the distance above would also accept a ray that points backwards.
        EXPECT_GT(Vector3::Dot(ray.direction, toP), 0.0f) << "rays go into the scene";
        Vector3 back = camera->ScreenToWorldPoint(s);
        EXPECT_LT(Vector3::Distance(back, p), 2e-3f);
    }
    // The centre pixel looks straight ahead, from the near plane.
    Ray center = camera->ScreenPointToRay({kWidth * 0.5f, kHeight * 0.5f});
    EXPECT_GT(Vector3::Dot(center.direction, camera->transform().Forward()), 0.9999f);
    EXPECT_NEAR(Vector3::Distance(center.origin, camera->transform().Position()),
                camera->nearClipPlane, 1e-3f);
    // Screen x grows to the right, y upwards.
    Vector3 right = camera->WorldToScreenPoint(camera->transform().TransformPoint({1, 0, 5}));
    Vector3 up = camera->WorldToScreenPoint(camera->transform().TransformPoint({0, 1, 5}));
    EXPECT_GT(right.x, kWidth * 0.5f);
    EXPECT_GT(up.y, kHeight * 0.5f);
}

TEST_F(CameraTest, ViewportRectAndOrthographicRays) {
    camera->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    // The right half of the target: x starts at 0.5 x 160 = 80 and the width is 80, so the aspect
    // is 80 / 160.
    EXPECT_EQ(camera->PixelRect(), Rect(80, 0, 80, 160));
    EXPECT_NEAR(camera->Aspect(), 0.5f, 1e-6f);
    // Relative to the camera's own rectangle: (120 - 80) / 80 = 0.5 and 40 / 160 = 0.25.
    Vector3 vp = camera->ScreenToViewportPoint({120, 40, 3});
    EXPECT_NEAR(vp.x, 0.5f, 1e-6f);
    EXPECT_NEAR(vp.y, 0.25f, 1e-6f);
    EXPECT_NEAR(camera->ViewportToScreenPoint(vp).x, 120, 1e-4f);

    camera->orthographic = true;
    camera->orthographicSize = 2.0f;
    // Two pixels far apart must give parallel rays, as an orthographic view has no vanishing
    // point.
    Ray a = camera->ScreenPointToRay({90, 10}), b = camera->ScreenPointToRay({150, 150});
    EXPECT_GT(Vector3::Dot(a.direction, b.direction), 0.99999f);
    // The top edge of the view is orthographicSize above the axis.
    Vector3 top = camera->ScreenToWorldPoint({120, 160, 5});
    EXPECT_NEAR(top.y, 2.0f, 1e-3f);
}

TEST_F(CameraTest, MainCameraAndCulling) {
    GameObject* other = GameObject::Create("Other");
    Camera* second = other->AddComponent<Camera>();
    // The higher depth must not make this camera the main one while the first is enabled.
    second->depth = 5;
    EXPECT_EQ(Camera::Main(), camera) << "the tagged camera wins";
    camera->gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), camera) << "else the first enabled one";
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again so that the frame below has a camera to render with.
    camera->SetEnabled(true);

    auto mat = Material::WithColor(Color::White());
    MakeObject("InView", BoxMesh(), mat, {0, 0, 0});
    MakeObject("Behind", BoxMesh(), mat, {0, 0, -10});
    MakeObject("Aside", BoxMesh(), mat, {30, 0, 0});
    renderer->RenderFrame();
    // One box is in view, and the ones behind and far to the side are culled: 1 + 2 accounts for
    // all three.
    EXPECT_EQ(renderer->Stats().visibleItems, 1);
    EXPECT_EQ(renderer->Stats().culledItems, 2);
}

}  // namespace
