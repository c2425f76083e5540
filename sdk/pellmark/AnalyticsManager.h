#pragma once

#include <memory>

#include "sdk/pellmark/ILevel.h"

namespace PellmarkSDK {

// The SDK front's analytics: per-level handles over the analytics service.
class AnalyticsManager {
public:
    // A new handle that records the level's events (the displayed, 1-based level number).
    std::shared_ptr<ILevel> GetLevel(int levelNumber);
};

}  // namespace PellmarkSDK
