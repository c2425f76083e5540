#pragma once

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// How the tween library blends and adds values of each animatable type. Blends are unclamped,
// so overshooting eases (Back, Elastic) go past the end value.
template <typename T>
struct TweenMath {
    // The value at t between a (t = 0) and b (t = 1).
    static T Blend(const T& a, const T& b, float t) { return a + (b - a) * t; }
    // a moved by the relative amount b.
    static T Add(const T& a, const T& b) { return a + b; }
};

// Rotations blend along the shortest arc; t beyond 1 keeps turning the same way (incremental
// loops). A relative rotation is applied after the start rotation, about the local axes.
template <>
struct TweenMath<Quaternion> {
    static Quaternion Blend(const Quaternion& a, const Quaternion& b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return (a * b).Normalized(); }
};
