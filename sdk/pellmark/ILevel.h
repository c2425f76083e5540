#pragma once

#include <string>

namespace PellmarkSDK {

// The maker's SDK's analytics handle of one level (from AnalyticsManager::GetLevel). Its events
// are recorded with the level number as their label.
class ILevel {
public:
    virtual ~ILevel() = default;

    // The level number the handle records for.
    virtual int LevelNumber() const = 0;
    // Records that the level started; returns this handle.
    virtual ILevel& ProgressionStart() = 0;
    // Records that the level was completed; returns this handle.
    virtual ILevel& ProgressionComplete() = 0;
    // Records that the level was failed; returns this handle.
    virtual ILevel& ProgressionFailed() = 0;
    // Records a design event of the level.
    virtual ILevel& CustomEvent(const std::string& eventName) = 0;
    // Records a design event of the level with a value.
    virtual ILevel& CustomEvent(const std::string& eventName, float eventValue) = 0;
};

}  // namespace PellmarkSDK
