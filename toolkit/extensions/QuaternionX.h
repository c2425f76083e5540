#pragma once

#include "engine/core/Quaternion.h"

namespace PellmarkTools::Core::Extensions {

// Helpers on rotations.
class QuaternionX {
public:
    // True when the angle between the rotations (degrees) is within tolerance; a rotation always
    // equals itself, even with tolerance 0.
    static bool IsEqualTo(const Quaternion& q, const Quaternion& other, float tolerance);
    // The rotation from Euler angles each uniform in [-180, 180] degrees (shared generator).
    static Quaternion RandomQuaternion();
};

}  // namespace PellmarkTools::Core::Extensions
