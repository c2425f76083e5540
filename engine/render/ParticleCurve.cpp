/*
 * Reads a curve through the shared key interpolation, defaulting to 1.
 */
#include "engine/render/ParticleCurve.h"

float ParticleCurve::Evaluate(float t) const {
    return particle_detail::EvaluateKeys(keys, t, 1.0f, [](const Key& k) { return k.value; });
}
