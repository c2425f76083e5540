#include "engine/core/Random.h"

#include "engine/core/Engine.h"
#include "engine/core/RandomGenerator.h"

namespace {

// The running engine owns the shared generator and seeds it at construction
// (EngineConfig::seed); engine-less use (tools) has one for the process.
RandomGenerator& Shared() {
    if (Engine::HasCurrent()) return Engine::Current().Owned<RandomGenerator>();
    static RandomGenerator fallback;
    return fallback;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Shared().InitState(seed);
}

uint32_t Random::NextUInt() {
    return Shared().NextUInt();
}

int Random::Range(int min, int maxExclusive) {
    return Shared().Range(min, maxExclusive);
}

float Random::Range(float min, float maxInclusive) {
    return Shared().Range(min, maxInclusive);
}

float Random::Value() {
    return Shared().Value();
}

Vector3 Random::InsideUnitSphere() {
    return Shared().InsideUnitSphere();
}

Vector3 Random::OnUnitSphere() {
    return Shared().OnUnitSphere();
}

Vector2 Random::InsideUnitCircle() {
    return Shared().InsideUnitCircle();
}

Quaternion Random::Rotation() {
    return Shared().Rotation();
}
