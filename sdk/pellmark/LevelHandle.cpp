/*
 * Turns each recording call on a level handle into one Record call on the shared analytics
 * service. The recording methods return the handle itself, so calls can be chained.
 */
#include "sdk/pellmark/LevelHandle.h"

#include "sdk/analytics/AnalyticsService.h"

namespace PellmarkSDK {

// The label text is made once and reused: level 12 sends "12".
LevelHandle::LevelHandle(int levelNumber)
    : _level(levelNumber), _label(std::to_string(levelNumber)) {}

ILevel& LevelHandle::ProgressionStart() {
    return Progression("Start");
}

ILevel& LevelHandle::ProgressionComplete() {
    return Progression("Complete");
}

ILevel& LevelHandle::ProgressionFailed() {
    return Progression("Fail");
}

ILevel& LevelHandle::CustomEvent(const std::string& eventName) {
    // std::nullopt means no value at all, which stays distinct from a value of 0.
    AnalyticsService::Instance().Record("design", eventName, std::nullopt, {_label});
    return *this;
}

ILevel& LevelHandle::CustomEvent(const std::string& eventName, float eventValue) {
    AnalyticsService::Instance().Record("design", eventName, static_cast<double>(eventValue),
                                        {_label});
    return *this;
}

ILevel& LevelHandle::Progression(const char* status) {
    AnalyticsService::Instance().Record("progression", status, std::nullopt, {_label});
    return *this;
}

}  // namespace PellmarkSDK
