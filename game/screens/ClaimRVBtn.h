#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Button;
namespace PellmarkTools::SorbManager {
class Advertisement;
}

// The end-of-level claim button: offers a rewarded video at the "EndLevelMultiplier" placement
// and, when the video pays, lets UIManager pay the multiplied reward. While no rewarded video
// is ready it shows its unavailable image and ignores presses. Sits on the button's object.
class ClaimRVBtn : public Component {
    RUBBLE_COMPONENT(ClaimRVBtn)

public:
    // Shown while the advertisement wrapper has no rewarded video ready (scene object).
    Ref<GameObject> unavailableImg;

    // The press: pauses the pointer and plays the rewarded video; does nothing while none is
    // ready. A paid video calls UIManager::OnBtnClaim, an unpaid one resumes the pointer.
    void OnClick();
    // The placement the button offers and shows its videos at.
    const std::string& placement() const { return _placement; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRewardedAvailable();
    void OnRewardedNotAvailable();
    static bool RewardedReady();

    Ref<Button> _btn;
    std::string _placement = "EndLevelMultiplier";
    // The wrapper whose notifications this button listens to while enabled.
    Ref<PellmarkTools::SorbManager::Advertisement> _subscribedAds;
};
