#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "toolkit/rewarded/ClickAfterRewardedEvent.h"

namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons {

// A button that offers a rewarded video: while shown it follows the ad wrapper's availability
// (OnRewardedVideoAvailable / NotAvailable) and reports the offer once per showing; a click
// raises OnClickBeforeRewarded and, when a video is ready, plays it and raises
// OnClickAfterRewarded with whether it was earned. What the reward grants is bound in the
// scene. Clicks while its video plays are ignored, so one video rewards once.
class RewardedButton : public Component {
    RUBBLE_COMPONENT(RewardedButton)

public:
    // Bound to the button's click in the scene ("OnClick").
    virtual void OnClick();
    // Shows the looks of a ready or missing video (for trying them in a scene).
    void DebugOnRewardedVideoAvailable() { OnRewardedVideoAvailable(); }
    void DebugOnRewardedVideoNotAvailable() { OnRewardedVideoNotAvailable(); }
    // True while this button's video is playing.
    bool IsShowingVideo() const { return _showingVideo; }

    std::string rewardedPlacement = "Undefined";
    SceneEvent<> OnClickBeforeRewarded;
    ClickAfterRewardedEvent OnClickAfterRewarded;

protected:
    RewardedButton() = default;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnRewardedVideoAvailable() = 0;
    virtual void OnRewardedVideoNotAvailable() = 0;

private:
    void Subscribe(bool on);

    bool _showingVideo = false;
};

}  // namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons
