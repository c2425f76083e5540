/*
 * Expands a 32-bit seed into four state words and steps them with xoshiro128**. The other draws
 * are all built on NextUInt, so each result depends on how many draws came before it. The
 * rejection loops use a varying number, so adding, removing or reordering draws changes everything
 * that follows.
 */
#include "engine/core/RandomGenerator.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace {

uint32_t Rotl(uint32_t x, int k) {
    // k must stay within 1 to 31, since a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}

// Advances s through the reference, so successive calls give different words.
uint32_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

}  // namespace

void RandomGenerator::InitState(uint32_t seed) {
    uint64_t s = seed;
    for (uint32_t& v : _state) v = SplitMix(s);
    // An all-zero state would only ever step to itself and yield zeros.
    if ((_state[0] | _state[1] | _state[2] | _state[3]) == 0) _state[0] = 1;
}

uint32_t RandomGenerator::NextUInt() {
    // The output comes from the state before it is stepped.
    uint32_t result = Rotl(_state[1] * 5, 7) * 9;
    uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int maxExclusive) {
    // An empty range returns without consuming a draw.
    if (maxExclusive <= min) return min;
    // Widening first lets a span wider than int fit. For Range(0, 10), a raw draw of 2147483648
    // scales to 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the draw unbiased enough for game use without a modulo loop.
    uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float RandomGenerator::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * Value();
}

float RandomGenerator::Value() {
    // 24 bits over 2^24 - 1 steps so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

Vector3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        // About 52% of the cube lies inside the sphere, so this averages roughly two tries of
        // three draws each.
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float m = p.Magnitude();
        // Redraws points too close to the centre, where dividing by the length is unreliable or
        // impossible.
        if (m > 1e-3f) return p / m;
    }
}

Vector2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion RandomGenerator::Rotation() {
    float u1 = Value(), u2 = Value() * 2.0f * Mathf::PI, u3 = Value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}
        .Normalized();
}
