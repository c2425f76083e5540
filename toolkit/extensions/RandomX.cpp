/*
 * Builds random numbers, weighted picks, vectors, rays and rotations out of draws from the shared
 * generator. The directional forms add sideways offsets, scaled by the sine of an angle, to a
 * given direction. Each call advances the shared generator, so the number and order of draws
 * affect later results.
 */
#include "toolkit/extensions/RandomX.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace PellmarkTools::Core::Extensions {

namespace {

float Sin(float degrees) {
    return std::sin(degrees * Mathf::Deg2Rad);
}

}  // namespace

Quaternion RandomX::RandomQuaternion() {
    // Separate statements fix the draw order as x, y, z; the evaluation order of function
    // arguments is unspecified.
    float x = Random::Range(-180.0f, 180.0f);
    float y = Random::Range(-180.0f, 180.0f);
    float z = Random::Range(-180.0f, 180.0f);
    return Quaternion::Euler(x, y, z);
}

std::vector<int> RandomX::GetRandomNumbers(int min, int max, int count, bool noDuplicate) {
    // A negative count gives an empty list, and the zeros are what remains when the pool runs out.
    std::vector<int> out(static_cast<size_t>(count > 0 ? count : 0), 0);
    if (!noDuplicate) {
        for (int& v : out) v = Random::Range(min, max);
        return out;
    }
    std::vector<int> pool;
    for (int v = min; v < max; ++v) pool.push_back(v);
    for (int& v : out) {
        if (pool.empty()) break;
        size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())));
        v = pool[k];
        // Erasing the drawn value prevents repeats. With min 3, max 6 and count 5, the result is
        // 3, 4 and 5 in random order, then 0, 0.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return out;
}

int RandomX::PickRandomFromWeightedProbabilityArray(const std::vector<float>& weights) {
    if (weights.empty()) throw std::out_of_range("a weighted draw from an empty list");
    std::vector<float> sums(weights.size());
    float total = 0.0f;
    // Running sums turn the weights into adjoining intervals, so they need not add up to 1.
    // Weights 1, 3, 6 give sums 1, 4, 10, and a draw of 3.5 picks index 1.
    for (size_t i = 0; i < weights.size(); ++i) sums[i] = total += weights[i];
    float r = Random::Range(0.0f, total);
    for (size_t i = 0; i < sums.size(); ++i)
        if (r <= sums[i]) return static_cast<int>(i);
    return static_cast<int>(sums.size()) - 1;
}

Vector2 RandomX::RandomVector2(Vector2 min, Vector2 max) {
    // min is a distance below zero: min.x 2 and max.x 5 draw x from -2 to 5.
    float x = Random::Range(-min.x, max.x);
    float y = Random::Range(-min.y, max.y);
    return {x, y};
}

Vector3 RandomX::RandomVector3(Vector3 min, Vector3 max) {
    float x = Random::Range(-min.x, max.x);
    float y = Random::Range(-min.y, max.y);
    float z = Random::Range(-min.z, max.z);
    return {x, y, z};
}

Vector3 RandomX::RandomVector3(float min, float max) {
    return RandomVector3(Vector3{min, min, min}, Vector3{max, max, max});
}

Vector3 RandomX::RandomVector3(Vector3 dir, float angleRange, bool allowInferiorValues) {
    float angle = allowInferiorValues ? Random::Range(0.0f, angleRange) : angleRange;
    // The cross product is perpendicular to dir; spinning it about dir by whole degrees picks the
    // side to lean to.
    Vector3 side = Vector3::Cross(dir, Vector3{1.1f, 1.12f, 1.8f});
    float turn = static_cast<float>(Random::Range(0, 360));
    Vector3 p = Quaternion::AngleAxis(turn, dir) * side;
    return dir + p * Sin(angle);
}

Ray RandomX::RandomRay(Vector3 origin, Vector3 direction, Vector2 angleRange, float length) {
    Vector3 u = Vector3::Cross(direction, Vector3{1.0f, 2.0f, 3.0f});
    // u and w are perpendicular to direction and to each other, so the two angles spread the ray
    // independently.
    Vector3 w = Vector3::Cross(direction, u);
    float a1 = Random::Range(angleRange.x, angleRange.y);
    float a2 = Random::Range(angleRange.x, angleRange.y);
    return Ray(origin, (direction + u * Sin(a1) + w * Sin(a2)) * length);
}

}  // namespace PellmarkTools::Core::Extensions
