#pragma once

#include "toolkit/core/SingletonAutoInitialize.h"

namespace PellmarkTools::SorbManager::Analyticss {

// Counts the session's play time from start-up: each frame adds the time since the previous
// frame, at most one second, so time spent suspended or in the background is not counted.
// The clock is the local date and time in a window run and the engine's real time in a run at
// a fixed frame time (headless, tests), which stays deterministic.
class AnalyticsTime
    : public PellmarkTools::Core::DesignPatterns::SingletonAutoInitialize<AnalyticsTime> {
    RUBBLE_COMPONENT(AnalyticsTime)

public:
    // The play time so far (s).
    float SessionPlaytime() const { return sessionPlaytime; }
    // The play time of the current instance, or 0 before start-up.
    static float CurrentPlaytime();
    // Moves the clock to nowSeconds: adds min(nowSeconds - previous, 1) to the play time.
    void Advance(double nowSeconds);

    // The clock's reading at the previous frame (s).
    double previousDateTimeNow = 0.0;
    // The time between the last two frames (s).
    double timeSpan = 0.0;
    // The play time (s).
    float sessionPlaytime = 0.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    static double Now();
};

}  // namespace PellmarkTools::SorbManager::Analyticss
