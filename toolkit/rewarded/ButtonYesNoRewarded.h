#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "toolkit/rewarded/ClickAfterRewardedEvent.h"

namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons {

// A yes/no pair for a rewarded offer: the No button shows only noButtonDelay seconds (real
// time) after the pair is shown, fading in over 0.25 s; Yes is a rewarded button whose two
// events the scene binds to OnClickYesBeforeRewarded and OnClickYesAfterRewarded.
class ButtonYesNoRewarded : public Component {
    RUBBLE_COMPONENT(ButtonYesNoRewarded)

public:
    // Raises OnNo.
    void OnClickNo() { OnNo.Invoke(); }
    // Raises OnYesBeforeRewarded.
    void OnClickYesBeforeRewarded() { OnYesBeforeRewarded.Invoke(); }
    // Raises OnYesAfterRewarded with whether the reward was earned.
    void OnClickYesAfterRewarded(bool _value) { OnYesAfterRewarded.Invoke(_value); }

    Ref<CanvasGroup> noButtonCanvasGroup;
    float noButtonDelay = 1.0f;
    SceneEvent<> OnNo;
    SceneEvent<> OnYesBeforeRewarded;
    ClickAfterRewardedEvent OnYesAfterRewarded;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TweenHandle _reveal;
};

}  // namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons
