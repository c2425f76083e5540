/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable and OnDisable maintain the list that Main and All read. The conversions rest on
 * PixelRect, which gives the drawn area and through Aspect shapes the projection, and on the view
 * and projection matrices, which are computed afresh on each call, so changed fields take effect
 * at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Screen.h"

RUBBLE_REGISTER_COMPONENT(Camera, Component, [](TypeInfo& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("depth", &Camera::depth);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
})

namespace {

// A function-local static is built on first use, so the list exists however early a camera asks
// for it.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}

// The variable exists for its initializer, which registers the names at start-up. They must stay
// in the order of the CameraClearFlags values.
[[maybe_unused]] const bool kClearFlagsNames =
    EnumRegistry::RegisterSequential<CameraClearFlags>({"SolidColor", "DepthOnly", "Nothing"});

}  // namespace

Camera::~Camera() {
    // Erasing a camera that OnDisable already removed does nothing; this keeps a dangling pointer
    // out of the list otherwise.
    std::erase(Cameras(), this);
}

Camera* Camera::Main() {
    for (Camera* c : Cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return Cameras().empty() ? nullptr : Cameras().front();
}

const std::vector<Camera*>& Camera::All() {
    return Cameras();
}

Rect Camera::PixelRect() const {
    float w = targetTexture ? static_cast<float>(targetTexture->Width())
                            : static_cast<float>(Screen::Width());
    float h = targetTexture ? static_cast<float>(targetTexture->Height())
                            : static_cast<float>(Screen::Height());
    // Rounds to whole pixels: a rect of (0.5, 0, 0.5, 1) on a 540 x 960 target gives x 270, width
    // 270 and height 960.
    return Rect(std::round(rect.x * w), std::round(rect.y * h), std::round(rect.width * w),
                std::round(rect.height * h));
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    // The camera's placement without scale, inverted.
    const Transform& t = transform();
    return Matrix4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4 Camera::ProjectionMatrix() const {
    // Keeps near above zero and far beyond near, since the projection divides by their difference.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * Aspect();
        return Matrix4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4::Perspective(std::clamp(fieldOfView, 1e-3f, 179.0f), Aspect(), n, f);
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    Vector3 vp = ScreenToViewportPoint({pixel.x, pixel.y, 0.0f});
    return ViewportPointToRay({vp.x, vp.y});
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    // Takes the viewport point to clip range, so 0.5 becomes 0, and unprojects it at both depth
    // ends, -1 for near and 1 for far. The ray runs from one result towards the other.
    Matrix4 inv = ViewProjectionMatrix().Inverse();
    float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
    Vector3 nearPoint = inv.MultiplyPoint({x, y, -1.0f});
    Vector3 farPoint = inv.MultiplyPoint({x, y, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = ViewMatrix().MultiplyPoint3x4(world);
    Vector4 clip = ProjectionMatrix() * Vector4{view.x, view.y, view.z, 1.0f};
    // Avoids dividing by almost zero while keeping a negative w for points behind the camera. The
    // returned z is the view depth, not the clip depth.
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector3 vp = ScreenToViewportPoint(screen);
    if (orthographic) {
        Matrix4 inv = ViewProjectionMatrix().Inverse();
        // Orthographic rays are parallel, so the point is found on the near plane and then moved
        // forward by the remaining depth.
        Vector3 p = inv.MultiplyPoint({vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f, -1.0f});
        return p + transform().Forward() * (screen.z - nearClipPlane);
    }
    // The point on the ray through the pixel whose depth along forward is z.
    Ray r = ViewportPointToRay({vp.x, vp.y});
    Vector3 forward = transform().Forward().Normalized();
    Vector3 camPos = transform().Position();
    float along = Vector3::Dot(r.direction, forward);
    // A ray almost at right angles to forward, or pointing back, never reaches the depth sensibly,
    // so the camera's position is returned.
    if (along < 1e-6f) return camPos;
    // With along 0.8 and z 10 the direction is scaled by 12.5, whose forward part is 12.5 * 0.8 =
    // 10.
    return camPos + r.direction * (screen.z / along);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = PixelRect();
    float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

void Camera::OnEnable() {
    // The check prevents a double entry; appending keeps the order of enabling, on which Main's
    // fallback depends.
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end())
        Cameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Cameras(), this);
}
