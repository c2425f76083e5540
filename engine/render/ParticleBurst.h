#pragma once

// A number of particles emitted at once, time seconds after Play.
struct ParticleBurst {
    float time = 0.0f;
    int minCount = 10;
    int maxCount = 10;
    template <typename F>
    static void Reflect(F& f) {
        f.Field("time", &ParticleBurst::time)
            .Field("minCount", &ParticleBurst::minCount)
            .Field("maxCount", &ParticleBurst::maxCount);
    }
};
