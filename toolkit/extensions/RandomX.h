#pragma once

#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Ray.h"

namespace PellmarkTools::Core::Extensions {

// Random values, vectors, rays and rotations from the shared generator.
class RandomX {
public:
    // The rotation from Euler angles each uniform in [-180, 180] degrees.
    static Quaternion RandomQuaternion();
    // count integers in [min, max): independent draws, or without repetition from the pool
    // min..max-1 (entries past the pool's end stay 0).
    static std::vector<int> GetRandomNumbers(int min, int max, int count, bool noDuplicate);
    // An index drawn with the given weights (the last when rounding misses); an empty list
    // throws std::out_of_range.
    static int PickRandomFromWeightedProbabilityArray(const std::vector<float>& weights);
    // Each component uniform between -min.c and max.c.
    static Vector2 RandomVector2(Vector2 min, Vector2 max);
    // Each component uniform between -min.c and max.c.
    static Vector3 RandomVector3(Vector3 min, Vector3 max);
    // Three components, each uniform between -min and max.
    static Vector3 RandomVector3(float min, float max);
    // dir turned off itself by angleRange degrees (or up to it when allowInferiorValues) about a
    // random side axis; not normalized.
    static Vector3 RandomVector3(Vector3 dir, float angleRange, bool allowInferiorValues);
    // A ray from origin along direction spread by two angles within angleRange (degrees), its
    // direction normalized.
    static Ray RandomRay(Vector3 origin, Vector3 direction, Vector2 angleRange, float length);
};

}  // namespace PellmarkTools::Core::Extensions
