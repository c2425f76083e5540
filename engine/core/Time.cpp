#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace {
constexpr float kFixedDelta = 0.02f;
}

float Time::deltaTime() {
    Engine& e = Engine::Current();
    return e._inFixedStep ? kFixedDelta * (e._timeScale > 0 ? 1.0f : 0.0f) : e._deltaTime;
}

float Time::unscaledDeltaTime() {
    return Engine::Current()._unscaledDeltaTime;
}

float Time::time() {
    Engine& e = Engine::Current();
    return static_cast<float>(e._inFixedStep ? e._fixedTime : e._time);
}

float Time::unscaledTime() {
    return static_cast<float>(Engine::Current()._unscaledTime);
}

float Time::timeScale() {
    return Engine::Current()._timeScale;
}

void Time::SetTimeScale(float scale) {
    Engine::Current()._timeScale = scale < 0.0f ? 0.0f : scale;
}

float Time::fixedDeltaTime() {
    return kFixedDelta;
}

uint64_t Time::frameCount() {
    return Engine::Current()._frameCount;
}

int Time::targetFrameRate() {
    return Engine::Current()._targetFrameRate;
}

void Time::SetTargetFrameRate(int fps) {
    Engine::Current()._targetFrameRate = fps;
}
