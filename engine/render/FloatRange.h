#pragma once

// A value drawn at random between min and max (equal for a constant).
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    // A value in [min, max] from the engine's generator.
    float Sample() const;
    template <typename F>
    static void Reflect(F& f) {
        f.Field("min", &FloatRange::min).Field("max", &FloatRange::max);
    }
};
