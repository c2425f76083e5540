#pragma once

#include <vector>

#include "engine/core/Color.h"

// A piecewise-linear colour ramp over normalised life; no keys reads white.
struct ParticleGradient {
    struct Key {
        float time = 0.0f;
        Color color = Color::White();
        template <typename F>
        static void Reflect(F& f) {
            f.Field("time", &Key::time).Field("color", &Key::color);
        }
    };
    std::vector<Key> keys;

    // The colour at t in [0, 1] (ends held flat).
    Color Evaluate(float t) const;
    // A ramp from a to b over life.
    static ParticleGradient Linear(const Color& a, const Color& b) {
        return {{{0.0f, a}, {1.0f, b}}};
    }
    template <typename F>
    static void Reflect(F& f) {
        f.Field("keys", &ParticleGradient::keys);
    }
};
