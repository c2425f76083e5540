#pragma once

#include <algorithm>
#include <cmath>

// Scalar helpers in the engine's units (angles in degrees unless a name says radians).
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1e-6f;

    // Clamps v to [lo, hi].
    static float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
    // Clamps v to [0, 1].
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // Linear blend from a to b by t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Linear blend from a to b by t without clamping.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where v lies between a and b, clamped to [0, 1]; 0 when a equals b.
    static float InverseLerp(float a, float b, float v) {
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    // True when a and b differ by less than a small relative tolerance.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    // Moves current towards target by at most maxDelta.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // The angle wrapped to [0, 360).
    static float Repeat360(float degrees) {
        float r = std::fmod(degrees, 360.0f);
        if (r < 0.0f) r += 360.0f;
        if (r >= 360.0f) r -= 360.0f;
        return r;
    }
    // The shortest signed difference from a to b in degrees, in (-180, 180].
    static float DeltaAngle(float a, float b) {
        float d = Repeat360(b - a);
        return d > 180.0f ? d - 360.0f : d;
    }
    // The angle read as a signed value in (-180, 180].
    static float SignedAngle(float degrees) { return DeltaAngle(0.0f, degrees); }
    // Sign of v: 1 for zero and positive values, -1 for negative ones.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};
