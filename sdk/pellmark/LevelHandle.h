#pragma once

#include <string>

#include "sdk/pellmark/ILevel.h"

namespace PellmarkSDK {

// The level handle the SDK front gives out: each call appends one event to the analytics
// service ("progression" Start / Complete / Fail, or "design" with the event's name and value),
// labelled with the level number in decimal.
class LevelHandle final : public ILevel {
public:
    explicit LevelHandle(int levelNumber);

    int LevelNumber() const override { return _level; }
    ILevel& ProgressionStart() override;
    ILevel& ProgressionComplete() override;
    ILevel& ProgressionFailed() override;
    ILevel& CustomEvent(const std::string& eventName) override;
    ILevel& CustomEvent(const std::string& eventName, float eventValue) override;

private:
    ILevel& Progression(const char* status);

    int _level = 0;
    std::string _label;
};

}  // namespace PellmarkSDK
