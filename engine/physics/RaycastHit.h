#pragma once

#include "engine/core/Vector3.h"

class Collider;
class Rigidbody;

// What a ray or sphere cast hit.
struct RaycastHit {
    // World position of the hit, metres (for a sphere cast: the point on the surface touched).
    Vector3 point;
    // Unit surface normal at the hit, pointing back towards the caster.
    Vector3 normal;
    // Distance from the origin along the direction, metres.
    float distance = 0.0f;
    // The collider hit.
    Collider* collider = nullptr;
    // The body the collider belongs to; null for a static collider.
    Rigidbody* rigidbody = nullptr;
};
