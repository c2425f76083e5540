/*
 * Accumulates play time from clock differences: Awake takes the first reading, and each Update
 * passes a new one to Advance, which adds the capped gap.
 */
#include "toolkit/sorb/AnalyticsTime.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace PellmarkTools::SorbManager::Analyticss {

RUBBLE_REGISTER_COMPONENT(AnalyticsTime, Core::DesignPatterns::SingletonAutoInitializeBase,
                          [](TypeInfo& t) { t.Order(-1100); })

float AnalyticsTime::CurrentPlaytime() {
    const AnalyticsTime* time = Instance();
    return time ? time->sessionPlaytime : 0.0f;
}

void AnalyticsTime::Advance(double nowSeconds) {
    timeSpan = nowSeconds - previousDateTimeNow;
    previousDateTimeNow = nowSeconds;
    // Only the sum is capped, timeSpan keeps the full gap: a 0.5 s frame adds 0.5, a 40 s
    // suspension adds 1.
    sessionPlaytime += static_cast<float>(std::min(timeSpan, 1.0));
}

void AnalyticsTime::Awake() {
    SingletonAutoInitialize::Awake();
    // Without this first reading, the first Update would measure from 0 and add a full second.
    previousDateTimeNow = Now();
}

void AnalyticsTime::Update() {
    Advance(Now());
}

double AnalyticsTime::Now() {
    // A fixed frame time means a simulated clock: real time would make runs differ.
    if (Engine::Current().Config().fixedFrameTime > 0.0f) return Time::unscaledTime();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace PellmarkTools::SorbManager::Analyticss
