#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// A seedable random generator of its own (xoshiro128**), with the same draws as the shared one
// (Random): code that needs repeatable results from a seed makes one instead of reseeding the
// shared generator, so the game's own sequence is left alone.
class RandomGenerator {
public:
    // A generator seeded with 0.
    RandomGenerator() : RandomGenerator(0u) {}
    // A generator seeded with seed; the same seed gives the same sequence.
    explicit RandomGenerator(uint32_t seed) { InitState(seed); }

    // Reseeds the generator.
    void InitState(uint32_t seed);
    // The next raw 32-bit value.
    uint32_t NextUInt();
    // An integer in [min, max); min when max <= min.
    int Range(int min, int maxExclusive);
    // A float in [min, max], both ends included.
    float Range(float min, float maxInclusive);
    // A float in [0, 1], both ends included.
    float Value();
    // A uniformly distributed point inside the unit sphere.
    Vector3 InsideUnitSphere();
    // A uniformly distributed unit vector.
    Vector3 OnUnitSphere();
    // A uniformly distributed point inside the unit circle.
    Vector2 InsideUnitCircle();
    // A uniformly distributed rotation.
    Quaternion Rotation();

private:
    uint32_t _state[4] = {};
};
