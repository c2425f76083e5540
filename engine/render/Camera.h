#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/platform/Rect.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// A view into the scene: it looks along its transform's forward (+Z) with a perspective
// (or orthographic) projection and draws into the screen or a render texture. Screen
// points are pixels with the origin at the bottom-left corner; viewport points run from
// (0, 0) bottom-left to (1, 1) top-right; their z is the distance in metres along forward.
class Camera : public Component {
    RUBBLE_COMPONENT(Camera)

public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    // Near and far clipping distances in metres.
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    Color backgroundColor = Color::FromHex("#9ED8F5");
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Draw order among cameras (lower first).
    float depth = 0.0f;
    // Layers drawn: bit n for layer n.
    uint32_t cullingMask = 0xffffffffu;
    bool orthographic = false;
    // Half the view height in metres when orthographic.
    float orthographicSize = 5.0f;
    // The part of the target drawn into, in viewport units.
    Rect rect = Rect(0, 0, 1, 1);
    // Draws into this texture instead of the screen when set.
    std::shared_ptr<RenderTexture> targetTexture;

    ~Camera() override;

    // The main camera: the first enabled camera tagged "MainCamera", else the first enabled
    // camera; null when there is none.
    static Camera* Main();
    // Every enabled camera in an active object, in the order they were enabled.
    static const std::vector<Camera*>& All();

    // The drawn area in pixels of the target.
    Rect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().width); }
    int PixelHeight() const { return static_cast<int>(PixelRect().height); }
    // Width over height of the drawn area.
    float Aspect() const;
    // World to camera space (camera at the origin looking along +Z).
    Matrix4 ViewMatrix() const;
    // Camera space to GL clip space.
    Matrix4 ProjectionMatrix() const;
    // World to clip space.
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // The ray from the camera through a screen pixel (origin on the near plane).
    Ray ScreenPointToRay(Vector2 pixel) const;
    // The ray through a viewport point.
    Ray ViewportPointToRay(Vector2 viewport) const;
    // A world point as a screen pixel; z is its distance along forward (negative behind).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // A world point in viewport units; z as above.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The world point at a screen pixel (x, y) and a distance z along forward.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // A screen pixel in viewport units (z kept).
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // A viewport point in screen pixels (z kept).
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
