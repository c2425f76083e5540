#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/shop/UIShopItemBtn.h"
#include "game/throwing/ProjectileTypes.h"

class Image;
class UIProjectileShopPage;

// One throwable kind in the projectile shop: its live skin (a UIModel showing a copy of the
// kind's skin template: black while locked, in colour once owned), its tier stars, the
// rewarded-video progress of a locked kind ("n/N" and a gauge) and its upgrade effect. The
// background colour tells owned, locked and selected apart; a lock badge marks locked kinds.
class UIProjectileBtn : public UIShopItemBtn {
    RUBBLE_COMPONENT(UIProjectileBtn)

public:
    // Parent of the button's star images.
    Ref<GameObject> starContainer;

    UIProjectileBtn();

    ProjectileTypes projectileType() const { return _projectileType; }
    int upgradeTier() const { return _upgradeTier; }
    // The skin instance shown on the button (null before the first UpdateSkin).
    GameObject* skin() const { return _skin.Get(); }
    UIProjectileShopPage* currentPage() const { return _currentPage.Get(); }

    // Shows the kind with its skin at the tier, on the page; a click selects the button.
    void Setup(ProjectileTypes pProjectileType, const GameObject* pSkin, int pUpgradeTier,
               UIProjectileShopPage* pPage);
    // Locked: a black silhouette, lockedColor, no stars, the rewarded progress shown.
    void Lock();
    // Owned: the skin in colour, the stars shown, the rewarded progress hidden; plays the
    // effect and sets baseColor when asked.
    void Unlock(bool pPlayFX, bool pUpdateBgImgColor);
    // Shows the new tier's skin and stars and plays the effect.
    void Upgrade(const GameObject* pSkin, int pUpgradeTier);
    // Replaces the shown skin by an instance of the template and stores the tier.
    void UpdateSkin(const GameObject* pSkin, int pUpgradeTier);

protected:
    void Awake() override;
    GameObject* ShownModel() const override { return _skin.Get(); }
    void OnClicked() override;
    void OnRewardedComplete() override;

private:
    void UpdateStars();

    ProjectileTypes _projectileType = ProjectileTypes::Nokia;
    int _upgradeTier = 0;
    Ref<GameObject> _skin;
    Ref<UIProjectileShopPage> _currentPage;
    std::vector<Ref<Image>> _stars;
};
