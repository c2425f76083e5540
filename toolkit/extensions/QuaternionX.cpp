/*
 * Compares rotations by the angle between them and forwards random rotations to RandomX.
 */
#include "toolkit/extensions/QuaternionX.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "toolkit/extensions/RandomX.h"

namespace PellmarkTools::Core::Extensions {

bool QuaternionX::IsEqualTo(const Quaternion& q, const Quaternion& other, float tolerance) {
    // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps acos in its
    // domain.
    float d = std::min(std::fabs(Quaternion::Dot(q, other)), 1.0f);
    // A dot product of 0.9659 gives about 30 degrees. Differences below about 0.16 degrees count
    // as 0.
    float angle = d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
    return angle * angle <= tolerance * tolerance;
}

Quaternion QuaternionX::RandomQuaternion() {
    return RandomX::RandomQuaternion();
}

}  // namespace PellmarkTools::Core::Extensions
