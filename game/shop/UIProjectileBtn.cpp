#include "game/shop/UIProjectileBtn.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModel.h"
#include "engine/ui/UITween.h"
#include "game/screens/UIManager.h"
#include "game/shop/UIProjectileShopPage.h"

RUBBLE_REGISTER_COMPONENT(UIProjectileBtn, Component, [](TypeInfo& t) {
    t.Field("baseColor", &UIProjectileBtn::baseColor)
        .Field("lockedColor", &UIProjectileBtn::lockedColor)
        .Field("selectedColor", &UIProjectileBtn::selectedColor)
        .Field("starContainer", &UIProjectileBtn::starContainer)
        .Field("rewardedCounter", &UIProjectileBtn::rewardedCounter)
        .Field("rewardedGaugeFill", &UIProjectileBtn::rewardedGaugeFill)
        .Field("rewardedCounterTxt", &UIProjectileBtn::rewardedCounterTxt)
        .Field("rewardedToWatch", &UIProjectileBtn::rewardedToWatch)
        .Field("skinView", &UIProjectileBtn::skinView)
        .Field("lockBadge", &UIProjectileBtn::lockBadge);
})

namespace {

void Show(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

void UIProjectileBtn::Awake() {
    _btn = gameObject().GetComponent<Button>();
    _img = gameObject().GetComponent<Image>();
    _upgradeFX = gameObject().GetComponentInChildren<ParticleSystem>(true);
    _stars.clear();
    UIManager* ui = UIManager::instance();
    if (GameObject* stars = starContainer.Get())
        for (Transform* child : stars->transform().Children())
            if (Image* img = child->gameObject().GetComponent<Image>()) {
                if (ui && ui->starEmpty) img->sprite = ui->starEmpty;
                _stars.emplace_back(img);
            }
}

void UIProjectileBtn::Setup(ProjectileTypes pProjectileType, const GameObject* pSkin,
                            int pUpgradeTier, UIProjectileShopPage* pPage) {
    _projectileType = pProjectileType;
    UpdateSkin(pSkin, pUpgradeTier);
    _currentPage = pPage;
    if (Button* b = _btn.Get(); b && !_listening) {
        _listening = true;
        Ref<UIProjectileBtn> self(this);
        b->onClick.Subscribe([self] {
            UIProjectileBtn* btn = self.Get();
            UIManager* ui = UIManager::instance();
            if (btn && ui) ui->SelectProjectileBtn(btn);
        });
    }
    UpdateStars();
    UpdateCounterText();
    if (Image* fill = rewardedGaugeFill.Get()) fill->fillAmount = 0.0f;
}

void UIProjectileBtn::UpdateSkin(const GameObject* pSkin, int pUpgradeTier) {
    _upgradeTier = pUpgradeTier;
    UIModel* view = skinView.Get();
    if (!view || !pSkin) return;
    GameObject* shown = view->SetModel(*pSkin);
    _skin = shown;
    _skinMeshRenderer = shown ? shown->GetComponentInChildren<MeshRenderer>(true) : nullptr;
    // A new instance keeps the lock's silhouette.
    if (_locked) SetSkinColor(Color(0, 0, 0, 1));
}

void UIProjectileBtn::SetSkinColor(const Color& c) {
    GameObject* s = _skin.Get();
    if (!s) return;
    // Every part of the skin, so a kind made of several meshes reads as one silhouette.
    for (MeshRenderer* mr : s->GetComponentsInChildren<MeshRenderer>(true))
        for (const std::shared_ptr<Material>& m : mr->materials())
            if (m) m->SetColor("_BaseColor", c);
}

void UIProjectileBtn::Select(bool pSelected) {
    Image* img = _img.Get();
    if (!img) return;
    img->color = pSelected ? selectedColor : _locked ? lockedColor : baseColor;
}

void UIProjectileBtn::Lock() {
    _locked = true;
    SetSkinColor(Color(0, 0, 0, 1));
    if (Image* img = _img.Get()) img->color = lockedColor;
    Show(starContainer, false);
    Show(rewardedCounter, true);
    Show(lockBadge, true);
}

void UIProjectileBtn::Unlock(bool pPlayFX, bool pUpdateBgImgColor) {
    _locked = false;
    SetSkinColor(Color(1, 1, 1, 1));
    if (pPlayFX)
        if (ParticleSystem* fx = _upgradeFX.Get()) fx->Play();
    if (pUpdateBgImgColor)
        if (Image* img = _img.Get()) img->color = baseColor;
    Show(starContainer, true);
    UpdateStars();
    Show(rewardedCounter, false);
    Show(lockBadge, false);
}

void UIProjectileBtn::Upgrade(const GameObject* pSkin, int pUpgradeTier) {
    UpdateSkin(pSkin, pUpgradeTier);
    if (ParticleSystem* fx = _upgradeFX.Get()) fx->Play();
    UpdateStars();
}

void UIProjectileBtn::UnlockRewardedWatched() {
    ++_rewardedCounter;
    UpdateCounterText();
    Image* fill = rewardedGaugeFill.Get();
    const float to = rewardedToWatch > 0 ? std::min(1.0f, static_cast<float>(_rewardedCounter) /
                                                              static_cast<float>(rewardedToWatch))
                                         : 1.0f;
    Ref<UIProjectileBtn> self(this);
    auto done = [self] {
        UIProjectileBtn* btn = self.Get();
        if (!btn || btn->_rewardedCounter < btn->rewardedToWatch || !btn->_locked) return;
        if (UIManager* ui = UIManager::instance()) ui->UnlockProjectile(btn, true);
    };
    if (!fill) {
        done();
        return;
    }
    Tweens::CompleteAndKill(fill);
    UITween::FillAmount(*fill, to, 0.5f).OnComplete(done);
}

void UIProjectileBtn::UpdateStars() {
    UIManager* ui = UIManager::instance();
    for (size_t i = 0; i < _stars.size(); ++i) {
        Image* img = _stars[i].Get();
        if (!img || !ui) continue;
        const bool full = static_cast<int>(i) <= _upgradeTier;
        if (const auto& sprite = full ? ui->starFull : ui->starEmpty) img->sprite = sprite;
    }
}

void UIProjectileBtn::UpdateCounterText() {
    if (Text* t = rewardedCounterTxt.Get())
        t->text = Format("{0}/{1}", std::min(_rewardedCounter, rewardedToWatch), rewardedToWatch);
}
