#pragma once

#include <cstddef>
#include <vector>

// A piecewise-linear curve over normalised life (0 at birth, 1 at death); no keys reads 1.
struct ParticleCurve {
    struct Key {
        float time = 0.0f;
        float value = 1.0f;
        template <typename F>
        static void Reflect(F& f) {
            f.Field("time", &Key::time).Field("value", &Key::value);
        }
    };
    std::vector<Key> keys;

    // The value at t in [0, 1] (ends held flat).
    float Evaluate(float t) const;
    // A curve from a to b over life.
    static ParticleCurve Linear(float a, float b) { return {{{0.0f, a}, {1.0f, b}}}; }
    template <typename F>
    static void Reflect(F& f) {
        f.Field("keys", &ParticleCurve::keys);
    }
};

namespace particle_detail {

// Piecewise-linear interpolation over keys sorted by time (ends held flat).
template <typename K, typename V, typename Get>
V EvaluateKeys(const std::vector<K>& keys, float t, V fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float u = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * u;
        }
    }
    return get(keys.back());
}

}  // namespace particle_detail
