/*
 * Each call makes a separate shared handle, and the manager keeps none itself.
 */
#include "sdk/pellmark/AnalyticsManager.h"

#include "sdk/pellmark/LevelHandle.h"

namespace PellmarkSDK {

std::shared_ptr<ILevel> AnalyticsManager::GetLevel(int levelNumber) {
    return std::make_shared<LevelHandle>(levelNumber);
}

}  // namespace PellmarkSDK
