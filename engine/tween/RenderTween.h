#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/tween/TweenHandle.h"

class Camera;
class Material;

// Tween shortcuts for rendering values. A camera tween targets the camera component; a
// material tween targets the material (find it with Tweens::Kill(material) or the raw
// pointer) and stops silently once the material is freed.
class RenderTween {
public:
    // The camera's vertical field of view in degrees.
    static TweenHandle FieldOfView(Camera& camera, float to, float duration);
    // A named colour property of the material (e.g. "_EmissionColor").
    static TweenHandle MaterialColor(const std::shared_ptr<Material>& material,
                                     const std::string& property, const Color& to, float duration);
    // The material's base colour ("_BaseColor").
    static TweenHandle MaterialColor(const std::shared_ptr<Material>& material, const Color& to,
                                     float duration);
    // A named float property of the material.
    static TweenHandle MaterialFloat(const std::shared_ptr<Material>& material,
                                     const std::string& property, float to, float duration);
};
