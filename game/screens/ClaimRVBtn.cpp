/*
 * Turns a button press into a rewarded video and passes the outcome to UIManager. Awake hooks the
 * press, and OnEnable polls the video's state once, then listens for changes until OnDisable. The
 * swing stays paused from the press until the video reports back.
 */
#include "game/screens/ClaimRVBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "game/screens/UIManager.h"
#include "toolkit/sorb/Advertisement.h"

using PellmarkTools::SorbManager::Advertisement;

RUBBLE_REGISTER_COMPONENT(ClaimRVBtn, Component, [](TypeInfo& t) {
    t.Field("unavailableImg", &ClaimRVBtn::unavailableImg);
})

void ClaimRVBtn::OnClick() {
    if (!RewardedReady()) return;
    if (UIManager* ui = UIManager::instance()) ui->PauseTapTimingPointer();
    // RewardedReady has just proved that the instance exists, so it is used without a second
    // check. The callback captures nothing and looks UIManager up again when the video ends.
    Advertisement::Instance()->ShowRewardedVideo(_placement, [](bool earned) {
        UIManager* ui = UIManager::instance();
        if (!ui) return;
        if (earned)
            ui->OnBtnClaim();
        else
            ui->ResumeTapTimingPointer();
    });
}

void ClaimRVBtn::Awake() {
    _btn = gameObject().GetComponent<Button>();
    if (Button* b = _btn.Get()) b->onClick.Subscribe(this, &ClaimRVBtn::OnClick);
}

void ClaimRVBtn::OnEnable() {
    // Set from a poll before subscribing. With no wrapper the image stays shown and the method
    // ends at the next check.
    if (GameObject* img = unavailableImg.Get()) img->SetActive(!RewardedReady());
    Advertisement* ads = Advertisement::Instance();
    if (!ads) return;
    ads->ProposeRewardedVideo(_placement);
    ads->OnRewardedVideoAvailable.Subscribe(this, &ClaimRVBtn::OnRewardedAvailable);
    ads->OnRewardedVideoNotAvailable.Subscribe(this, &ClaimRVBtn::OnRewardedNotAvailable);
    // Kept so that OnDisable unsubscribes from this same wrapper, without asking Instance() again.
    _subscribedAds = ads;
}

void ClaimRVBtn::OnDisable() {
    // The wrapper may already be gone at shutdown; then there is nothing to remove.
    if (Advertisement* ads = _subscribedAds.Get()) {
        ads->OnRewardedVideoAvailable.Unsubscribe(this, &ClaimRVBtn::OnRewardedAvailable);
        ads->OnRewardedVideoNotAvailable.Unsubscribe(this, &ClaimRVBtn::OnRewardedNotAvailable);
    }
    _subscribedAds.Reset();
}

void ClaimRVBtn::OnRewardedAvailable() {
    if (GameObject* img = unavailableImg.Get()) img->SetActive(false);
}

void ClaimRVBtn::OnRewardedNotAvailable() {
    if (GameObject* img = unavailableImg.Get()) img->SetActive(true);
}

bool ClaimRVBtn::RewardedReady() {
    Advertisement* ads = Advertisement::Instance();
    return ads && ads->IsRewardedVideoAvailable();
}
