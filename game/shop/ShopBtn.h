#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/flow/GameSingleton.h"

class Button;
class Text;
namespace PellmarkTools::SorbManager {
class Advertisement;
}

// An action button under a shop preview: pays with coins (showing the current price and,
// when the wallet is short, its unavailable picture) or with a rewarded video (the picture
// shows while no video is ready), then asks the shop screen to unlock or upgrade.
class ShopBtn : public Component {
    RUBBLE_COMPONENT(ShopBtn)

public:
    enum class Behaviours { Unlock = 0, Upgrade = 1 };
    enum class Targets { Projectiles = 0, Characters = 1 };

    Behaviours behaviour = Behaviours::Unlock;
    Targets target = Targets::Projectiles;
    // Pays with a rewarded video instead of coins.
    bool rewardedBtn = false;
    // The character unlock picks a random kind (only the placement name changes).
    bool isRandom = false;
    // Shows the price (coin buttons).
    Ref<Text> priceTxt;
    // Shown when the button cannot pay: too few coins, or no video ready.
    Ref<GameObject> unavailableImg;

    // The rewarded placement name for a configuration ("UpgradeObject", "UnlockObject",
    // "UnlockRandomSkin", "UnlockSkin").
    static std::string PlacementFor(Behaviours pBehaviour, Targets pTarget, bool pIsRandom);
    // The placement this button reports (set at creation).
    const std::string& placement() const { return _placement; }

    // Shows the price in decimal and recomputes the affordability.
    void UpdatePrice(int pValue);
    // Shows unavailableImg exactly when the wallet holds less than the target's price.
    void UpdatePriceAvailabilty();
    // The click: a coin button buys at once; a rewarded one plays a video when one is ready
    // and buys only when it was watched to the end.
    void OnClick();
    // Asks the shop screen for the purchase (argument: rewardedBtn).
    void UnlockOrUpgrade();
    void OnRewardedVideoAvailable();
    void OnRewardedVideoNotAvailable();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Button> _btn;
    std::string _placement;
    Ref<PellmarkTools::SorbManager::Advertisement> _subscribedAds;
    // A video is playing for this button: further taps wait for its end.
    bool _videoPending = false;
    // The last price the collection reported.
    int _reportedPrice = 0;
};
