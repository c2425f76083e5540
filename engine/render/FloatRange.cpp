/*
 * Samples a range without using the generator when both ends are equal.
 */
#include "engine/render/FloatRange.h"

#include "engine/core/Random.h"

float FloatRange::Sample() const {
    return min == max ? min : Random::Range(min, max);
}
