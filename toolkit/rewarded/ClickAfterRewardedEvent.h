#pragma once

#include "engine/core/SceneEvent.h"

namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons {

// The event raised when a rewarded video closes: true when the reward was earned.
using ClickAfterRewardedEvent = SceneEvent<bool>;

}  // namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons
