/*
 * Drives a button that offers a rewarded video, from availability display to the reported result.
 * While enabled it follows the Advertisement singleton's two availability events, and OnClick
 * shows the video and passes its result to OnClickAfterRewarded. _showingVideo spans the time from
 * the show request to the result and admits one video at a time.
 */
#include "toolkit/rewarded/RewardedButton.h"

#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"
#include "toolkit/sorb/Advertisement.h"

namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons {

RUBBLE_REGISTER_ABSTRACT_COMPONENT(RewardedButton, Component, [](TypeInfo& t) {
    t.Field("rewardedPlacement", &RewardedButton::rewardedPlacement)
        .Field("OnClickBeforeRewarded", &RewardedButton::OnClickBeforeRewarded)
        .Field("OnClickAfterRewarded", &RewardedButton::OnClickAfterRewarded);
})

RUBBLE_REGISTER_METHODS(RewardedButton, [](MethodTable<RewardedButton>& m) {
    m.Method("OnClick", [](RewardedButton& b) { b.OnClick(); })
        .Method("DebugOnRewardedVideoAvailable", &RewardedButton::DebugOnRewardedVideoAvailable)
        .Method("DebugOnRewardedVideoNotAvailable",
                &RewardedButton::DebugOnRewardedVideoNotAvailable);
})

void RewardedButton::Subscribe(bool on) {
    Advertisement* ads = Advertisement::Instance();
    // Without an Advertisement instance there is nothing to attach to or detach from, so both
    // directions do nothing.
    if (!ads) return;
    if (on) {
        ads->OnRewardedVideoAvailable.Subscribe(this, &RewardedButton::OnRewardedVideoAvailable);
        ads->OnRewardedVideoNotAvailable.Subscribe(this,
                                                   &RewardedButton::OnRewardedVideoNotAvailable);
    } else {
        ads->OnRewardedVideoAvailable.Unsubscribe(this, &RewardedButton::OnRewardedVideoAvailable);
        ads->OnRewardedVideoNotAvailable.Unsubscribe(this,
                                                     &RewardedButton::OnRewardedVideoNotAvailable);
    }
}

void RewardedButton::OnEnable() {
    Advertisement* ads = Advertisement::Instance();
    // The events only report later changes, so the current state is applied by hand first. A
    // missing Advertisement counts as no video available.
    if (ads && ads->IsRewardedVideoAvailable())
        OnRewardedVideoAvailable();
    else
        OnRewardedVideoNotAvailable();
    if (ads) ads->ProposeRewardedVideo(rewardedPlacement);
    Subscribe(true);
}

void RewardedButton::OnDisable() {
    Subscribe(false);
}

void RewardedButton::OnClick() {
    // Raised on every click, before the checks below, so a handler must not take it as a sign that
    // a video will open.
    OnClickBeforeRewarded.Invoke();
    Advertisement* ads = Advertisement::Instance();
    if (_showingVideo || !ads || !ads->IsRewardedVideoAvailable()) return;
    // Set before the request, because the callback ignores a result that arrives while the flag is
    // clear.
    _showingVideo = true;
    Ref<RewardedButton> self(this);
    ads->ShowRewardedVideo(rewardedPlacement, [self](bool earned) {
        RewardedButton* button = self.Get();
        // Drops the result when the button no longer exists, and any repeated result for the same
        // video.
        if (!button || !button->_showingVideo) return;
        // Cleared before the event, so a handler that calls OnClick again is not blocked by the
        // video that just ended.
        button->_showingVideo = false;
        button->OnClickAfterRewarded.Invoke(earned);
    });
}

}  // namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons
