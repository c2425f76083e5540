/*
 * Turns a tap on a shop action button into a purchase request to UIManager, at once for a coin
 * button or after a fully watched video for a rewarded one. Between taps it keeps the unavailable
 * picture current: a coin button compares the wallet with the price, a rewarded one follows the ad
 * wrapper's availability events from OnEnable until OnDisable. Awake builds the placement name
 * that OnEnable and OnClick pass to the wrapper, so it has to run before them.
 */
#include "game/shop/ShopBtn.h"

#include <string>

#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/throwing/ProjectileManager.h"
#include "toolkit/sorb/Advertisement.h"

using PellmarkTools::SorbManager::Advertisement;

namespace {
[[maybe_unused]] const bool kBehaviourNames =
    EnumRegistry::RegisterSequential<ShopBtn::Behaviours>({"Unlock", "Upgrade"});
[[maybe_unused]] const bool kTargetNames =
    EnumRegistry::RegisterSequential<ShopBtn::Targets>({"Projectiles", "Characters"});

bool RewardedReady() {
    Advertisement* ads = Advertisement::Instance();
    return ads && ads->IsRewardedVideoAvailable();
}
}  // namespace

RUBBLE_REGISTER_COMPONENT(ShopBtn, Component, [](TypeInfo& t) {
    t.Field("behaviour", &ShopBtn::behaviour)
        .Field("target", &ShopBtn::target)
        .Field("rewardedBtn", &ShopBtn::rewardedBtn)
        .Field("isRandom", &ShopBtn::isRandom)
        .Field("priceTxt", &ShopBtn::priceTxt)
        .Field("unavailableImg", &ShopBtn::unavailableImg);
})

std::string ShopBtn::PlacementFor(Behaviours pBehaviour, Targets pTarget, bool pIsRandom) {
    // Behaviour is tested first, so an upgrade gets the same name for both targets. Unlock with
    // Characters and pIsRandom true passes both tests and gives "UnlockRandomSkin".
    if (pBehaviour == Behaviours::Upgrade) return "UpgradeObject";
    if (pTarget == Targets::Projectiles) return "UnlockObject";
    return pIsRandom ? "UnlockRandomSkin" : "UnlockSkin";
}

void ShopBtn::Awake() {
    _btn = gameObject().GetComponent<Button>();
    if (Button* b = _btn.Get()) b->onClick.Subscribe(this, &ShopBtn::OnClick);
    // Computed once, so changing behaviour, target or isRandom later leaves the placement as it
    // was.
    _placement = PlacementFor(behaviour, target, isRandom);
}

void ShopBtn::UpdatePrice(int pValue) {
    _reportedPrice = pValue;
    if (Text* t = priceTxt.Get()) t->text = std::to_string(pValue);
    UpdatePriceAvailabilty();
}

void ShopBtn::UpdatePriceAvailabilty() {
    // The character collection reports its price through UpdatePrice; the projectile one is
    // read at once.
    int price = _reportedPrice;
    // The manager's current price replaces the reported one for projectiles; without a manager the
    // reported price stands.
    if (target == Targets::Projectiles)
        if (ProjectileManager* pm = ProjectileManager::instance()) price = pm->price();
    LevelManager* lm = LevelManager::instance();
    // A missing LevelManager counts as an empty wallet. The comparison below is strict: at price
    // 100, 100 coins hide the picture and 99 show it.
    const int coins = lm ? lm->coins : 0;
    if (GameObject* img = unavailableImg.Get()) img->SetActive(coins < price);
}

void ShopBtn::OnClick() {
    if (!rewardedBtn) {
        UnlockOrUpgrade();
        return;
    }
    // RewardedReady also proves that Instance() is not null for the call below.
    if (_videoPending || !RewardedReady()) return;
    // Set before the video is requested, so a callback that arrives immediately still leaves the
    // flag cleared.
    _videoPending = true;
    // The callback may outlive the button, so it captures a Ref and stops when that no longer
    // resolves.
    Ref<ShopBtn> self(this);
    Advertisement::Instance()->ShowRewardedVideo(_placement, [self](bool earned) {
        ShopBtn* btn = self.Get();
        if (!btn) return;
        btn->_videoPending = false;
        // A video closed before its end grants nothing.
        if (earned) btn->UnlockOrUpgrade();
    });
}

void ShopBtn::UnlockOrUpgrade() {
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    if (target == Targets::Projectiles) {
        if (behaviour == Behaviours::Unlock)
            ui->OnBtnUnlockProjectile(rewardedBtn);
        else
            ui->OnBtnUpgradeProjectile(rewardedBtn);
    } else if (behaviour == Behaviours::Unlock) {
        // An Upgrade button aimed at Characters matches no branch and does nothing.
        ui->OnBtnUnlockCharacter(rewardedBtn);
    }
}

void ShopBtn::OnEnable() {
    if (!rewardedBtn) {
        UpdatePriceAvailabilty();
        return;
    }
    // The events only report later changes, so the starting state is read here.
    if (GameObject* img = unavailableImg.Get()) img->SetActive(!RewardedReady());
    Advertisement* ads = Advertisement::Instance();
    if (!ads) return;
    ads->ProposeRewardedVideo(_placement);
    ads->OnRewardedVideoAvailable.Subscribe(this, &ShopBtn::OnRewardedVideoAvailable);
    ads->OnRewardedVideoNotAvailable.Subscribe(this, &ShopBtn::OnRewardedVideoNotAvailable);
    // Remembered so that OnDisable unsubscribes from this same wrapper; it stays empty for coin
    // buttons, which returned earlier.
    _subscribedAds = ads;
}

void ShopBtn::OnDisable() {
    // The wrapper may already be gone at shutdown; then there is nothing to remove.
    if (Advertisement* ads = _subscribedAds.Get()) {
        ads->OnRewardedVideoAvailable.Unsubscribe(this, &ShopBtn::OnRewardedVideoAvailable);
        ads->OnRewardedVideoNotAvailable.Unsubscribe(this, &ShopBtn::OnRewardedVideoNotAvailable);
    }
    _subscribedAds.Reset();
}

void ShopBtn::OnRewardedVideoAvailable() {
    if (GameObject* img = unavailableImg.Get()) img->SetActive(false);
}

void ShopBtn::OnRewardedVideoNotAvailable() {
    if (GameObject* img = unavailableImg.Get()) img->SetActive(true);
}
