#pragma once

#include "engine/core/Vector3.h"

// A half-line from an origin along a unit direction (world space, metres).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    // The direction is normalised.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.Normalized()) {}

    // The point at distance t along the ray.
    Vector3 GetPoint(float t) const { return origin + direction * t; }
};
