/*
 * Shows one projectile kind on a shop button, with a model and stars that follow its upgrade tier.
 * UpdateSkin stores the tier and UpdateStars reads it, so Setup and Upgrade call them in that
 * order. Awake collects the star images, so stars are only painted once it has run. Clicks and
 * completed rewarded counts go to UIManager, which selects or unlocks the kind.
 */
#include "game/shop/UIProjectileBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIModel.h"
#include "game/screens/UIManager.h"
#include "game/shop/UIProjectileShopPage.h"

RUBBLE_REGISTER_COMPONENT(UIProjectileBtn, UIShopItemBtn, [](TypeInfo& t) {
    t.Field("starContainer", &UIProjectileBtn::starContainer);
})

UIProjectileBtn::UIProjectileBtn() {
    rewardedToWatch = 3;
}

void UIProjectileBtn::Setup(ProjectileTypes pProjectileType, const GameObject* pSkin,
                            int pUpgradeTier, UIProjectileShopPage* pPage) {
    _projectileType = pProjectileType;
    UpdateSkin(pSkin, pUpgradeTier);
    _currentPage = pPage;
    ListenForClicks();
    UpdateStars();
    ResetRewardedProgress();
}

void UIProjectileBtn::Lock() {
    ShowLocked();
    if (GameObject* g = starContainer.Get()) g->SetActive(false);
    // Shown for every locked projectile, as there is no rewarded-only distinction here.
    if (GameObject* g = rewardedCounter.Get()) g->SetActive(true);
}

void UIProjectileBtn::Unlock(bool pPlayFX, bool pUpdateBgImgColor) {
    ShowUnlocked(pPlayFX, pUpdateBgImgColor);
    if (GameObject* g = starContainer.Get()) g->SetActive(true);
    UpdateStars();
    if (GameObject* g = rewardedCounter.Get()) g->SetActive(false);
}

void UIProjectileBtn::Upgrade(const GameObject* pSkin, int pUpgradeTier) {
    UpdateSkin(pSkin, pUpgradeTier);
    PlayUpgradeFX();
    UpdateStars();
}

void UIProjectileBtn::UpdateSkin(const GameObject* pSkin, int pUpgradeTier) {
    // Stored before the early return, so the stars still follow the tier when there is no view or
    // template; the model already shown then stays.
    _upgradeTier = pUpgradeTier;
    UIModel* view = skinView.Get();
    if (!view || !pSkin) return;
    _skin = view->SetModel(*pSkin);
    // A new instance keeps the lock's silhouette.
    if (_locked) SetSkinColor(Color(0, 0, 0, 1));
}

void UIProjectileBtn::Awake() {
    UIShopItemBtn::Awake();
    _stars.clear();
    UIManager* ui = UIManager::instance();
    if (GameObject* stars = starContainer.Get())
        for (Transform* child : stars->transform().Children())
            if (Image* img = child->gameObject().GetComponent<Image>()) {
                if (ui && ui->starEmpty) img->sprite = ui->starEmpty;
                // Children without an Image are skipped, so a star's index counts images, not
                // children.
                _stars.emplace_back(img);
            }
}

void UIProjectileBtn::OnClicked() {
    if (UIManager* ui = UIManager::instance()) ui->SelectProjectileBtn(this);
}

void UIProjectileBtn::OnRewardedComplete() {
    if (UIManager* ui = UIManager::instance()) ui->UnlockProjectile(this, true);
}

void UIProjectileBtn::UpdateStars() {
    UIManager* ui = UIManager::instance();
    for (size_t i = 0; i < _stars.size(); ++i) {
        Image* img = _stars[i].Get();
        if (!img || !ui) continue;
        // Tiers count from zero: tier 0 fills one star, and tier 1 on three stars gives full,
        // full, empty.
        const bool full = static_cast<int>(i) <= _upgradeTier;
        // If UIManager has no such sprite, the image keeps its current one.
        if (const auto& sprite = full ? ui->starFull : ui->starEmpty) img->sprite = sprite;
    }
}
