#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// The one shared random generator (xoshiro128**, seedable). Everything random in the game
// draws from it, so the same seed and input give the same run.
class Random {
public:
    // Reseeds the generator.
    static void InitState(uint32_t seed);
    // An integer in [min, max); min when max <= min.
    static int Range(int min, int maxExclusive);
    // A float in [min, max], both ends included.
    static float Range(float min, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float Value();
    // A uniformly distributed point inside the unit sphere.
    static Vector3 InsideUnitSphere();
    // A uniformly distributed unit vector.
    static Vector3 OnUnitSphere();
    // A uniformly distributed point inside the unit circle.
    static Vector2 InsideUnitCircle();
    // A uniformly distributed rotation.
    static Quaternion Rotation();
    // The next raw 32-bit value.
    static uint32_t NextUInt();
};
