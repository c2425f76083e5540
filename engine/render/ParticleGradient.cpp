/*
 * Reads a colour ramp through the same key interpolation as the curves, defaulting to white.
 */
#include "engine/render/ParticleGradient.h"

#include "engine/render/ParticleCurve.h"

Color ParticleGradient::Evaluate(float t) const {
    return particle_detail::EvaluateKeys(keys, t, Color::White(),
                                         [](const Key& k) { return k.color; });
}
