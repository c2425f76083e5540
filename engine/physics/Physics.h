#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

class Collider;

// Scene queries and settings of the current engine's physics world. Layer masks have one bit
// per layer (1 << layer). Queries see changes made since the last step (pending bodies and
// colliders, transforms moved by hand).
class Physics {
public:
    // Every layer.
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    // Gravity, m/s².
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    // Makes layers a and b pass through each other (ignore true) or collide again.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // True when layers a and b do not collide.
    static bool GetIgnoreLayerCollision(int a, int b);
    // Makes the bodies of two colliders pass through each other (or collide again).
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

    // The nearest collider hit by the ray from origin along direction (need not be unit
    // length) within maxDistance metres on the layers of layerMask; triggers count unless
    // includeTriggers is false. A ray that starts inside a collider does not hit that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        uint32_t layerMask, RaycastHit& hit, bool includeTriggers = true);
    // Every collider the ray crosses, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance, uint32_t layerMask = AllLayers,
                                              bool includeTriggers = true);
    // The first collider met by a sphere of the radius swept along the ray.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           bool includeTriggers = true);
    // Every enabled collider (triggers included) on the layers of layerMask overlapping the
    // sphere, in the order the colliders were created.
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius,
                                                uint32_t layerMask = AllLayers);
    // Applies pending physics changes and hand-made transform moves now.
    static void SyncTransforms();
};
