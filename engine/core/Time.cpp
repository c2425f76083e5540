/*
 * Reads and sets time through the frame clock of whichever engine is current at the moment of the
 * call, keeping no state here. The fixed step alone is a constant of Clock and needs no engine.
 */
#include "engine/core/Time.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace {
Clock& FrameClock() {
    return Engine::Current().FrameClock();
}
}  // namespace

float Time::deltaTime() {
    return FrameClock().DeltaTime();
}

float Time::unscaledDeltaTime() {
    return FrameClock().UnscaledDeltaTime();
}

float Time::time() {
    // Float steps widen as time grows: past 131072 s neighbouring values are 1/64 s apart.
    return static_cast<float>(FrameClock().GameTime());
}

float Time::unscaledTime() {
    return static_cast<float>(FrameClock().RealTime());
}

float Time::timeScale() {
    return FrameClock().TimeScale();
}

void Time::SetTimeScale(float scale) {
    FrameClock().SetTimeScale(scale);
}

float Time::fixedDeltaTime() {
    return Clock::kFixedStep;
}

uint64_t Time::frameCount() {
    return FrameClock().FrameCount();
}

int Time::targetFrameRate() {
    return FrameClock().TargetFrameRate();
}

void Time::SetTargetFrameRate(int fps) {
    FrameClock().SetTargetFrameRate(fps);
}
