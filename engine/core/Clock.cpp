/*
 * Advances real and game time once per frame and hands out fixed steps from an accumulator.
 */
#include "engine/core/Clock.h"

#include <algorithm>

void Clock::BeginFrame(float fixedFrameTime, double maxDelta) {
    ++_frameCount;
    double dt;
    if (fixedFrameTime > 0.0f) {
        dt = fixedFrameTime;
    } else {
        auto now = std::chrono::steady_clock::now();
        dt = _clockStarted ? std::chrono::duration<double>(now - _lastClock).count() : 1.0 / 60.0;
        _lastClock = now;
        _clockStarted = true;
    }
    dt = std::min(dt, maxDelta);
    _unscaledDeltaTime = static_cast<float>(dt);
    _deltaTime = static_cast<float>(dt * _timeScale);
    _unscaledTime += dt;
    _time += dt * _timeScale;
    _frameSeconds = dt;
}

bool Clock::BeginFixedStep() {
    const double step = kFixedStep;
    // The margin lets a step run when rounding leaves the sum just short of 0.02.
    if (_fixedAccumulator < step - 1e-9) return false;
    _fixedAccumulator -= step;
    _fixedTime += step;
    _inFixedStep = true;
    return true;
}

float Clock::DeltaTime() const {
    // The time scale changes how many steps are due, not their length: at 0.5 a step is still
    // 0.02.
    if (_inFixedStep) return kFixedStep * (_timeScale > 0 ? 1.0f : 0.0f);
    return _deltaTime;
}
