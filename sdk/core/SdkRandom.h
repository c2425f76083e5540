#pragma once

#include <cstdint>

// The stand-in services' own seeded generator (SplitMix64). The ad network draws its fills from
// it rather than from the engine's shared Random, so whether an ad loads never shifts the
// game's random sequence; the same seed still gives the same draws.
class SdkRandom {
public:
    // A generator started from the seed.
    explicit SdkRandom(uint64_t seed = 0) : _state(seed) {}

    // Restarts the sequence from the seed.
    void Seed(uint64_t seed) { _state = seed; }
    // The next raw 64-bit value.
    uint64_t Next();
    // A float in [0, 1), the upper end excluded (so a fill rate of 1 always fills and 0 never).
    float Value();

private:
    uint64_t _state = 0;
};
