#pragma once

#include "engine/core/Vector3.h"

class Collider;

// One point of a contact, seen from the object that receives the callback.
struct ContactPoint {
    // World position of the contact (midway between the two surfaces), metres.
    Vector3 point;
    // Unit normal pointing from the other object towards this one.
    Vector3 normal;
    // Distance between the surfaces, metres; negative when they overlap.
    float separation = 0.0f;
    // This side's collider at the point.
    Collider* thisCollider = nullptr;
    // The other side's collider at the point.
    Collider* otherCollider = nullptr;
};
