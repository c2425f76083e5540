/*
 * Both functions read a Vector2 as an interval from x to y; Lerp({10, 20}, 1.5f) clamps t to 1 and
 * gives 20.
 */
#include "toolkit/extensions/VectorX.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace PellmarkTools::Core::Extensions {

float VectorX::Lerp(Vector2 interval, float t) {
    return interval.x + (interval.y - interval.x) * Mathf::Clamp01(t);
}

float VectorX::RandomRange(Vector2 range) {
    return Random::Range(range.x, range.y);
}

}  // namespace PellmarkTools::Core::Extensions
