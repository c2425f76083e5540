/*
 * Drives the look and the rewarded-video progress shared by shop buttons, leaving the click
 * action, the model and the reward to subclasses. Awake caches the button, background image and
 * effect, so it has to run before ListenForClicks, Select or the Show methods can act on them.
 * ShowLocked and ShowUnlocked set the locked flag, which later decides the deselected background
 * and whether a finished gauge may still pay out.
 */
#include "game/shop/UIShopItemBtn.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModel.h"
#include "engine/ui/UITween.h"

RUBBLE_REGISTER_ABSTRACT_COMPONENT(UIShopItemBtn, Component, [](TypeInfo& t) {
    t.Field("baseColor", &UIShopItemBtn::baseColor)
        .Field("lockedColor", &UIShopItemBtn::lockedColor)
        .Field("selectedColor", &UIShopItemBtn::selectedColor)
        .Field("rewardedCounter", &UIShopItemBtn::rewardedCounter)
        .Field("rewardedGaugeFill", &UIShopItemBtn::rewardedGaugeFill)
        .Field("rewardedCounterTxt", &UIShopItemBtn::rewardedCounterTxt)
        .Field("rewardedToWatch", &UIShopItemBtn::rewardedToWatch)
        .Field("skinView", &UIShopItemBtn::skinView)
        .Field("lockBadge", &UIShopItemBtn::lockBadge);
})

namespace {

void ShowPart(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

void UIShopItemBtn::Select(bool pSelected) {
    if (Image* img = _img.Get())
        img->color = pSelected ? selectedColor : _locked ? lockedColor : baseColor;
}

void UIShopItemBtn::UnlockRewardedWatched() {
    ++_rewardedCounter;
    UpdateCounterText();
    // One video of two gives 1/2 = 0.5, and extra videos stay at 1. A requirement of zero or less
    // shows a full gauge instead of dividing by it.
    const float to = rewardedToWatch > 0 ? std::min(1.0f, static_cast<float>(_rewardedCounter) /
                                                              static_cast<float>(rewardedToWatch))
                                         : 1.0f;
    Ref<UIShopItemBtn> self(this);
    // The conditions are tested when the gauge finishes, not when the video ends: by then the
    // button may be gone or the kind already unlocked by another route.
    auto done = [self] {
        UIShopItemBtn* btn = self.Get();
        if (!btn || btn->_rewardedCounter < btn->rewardedToWatch || !btn->_locked) return;
        btn->OnRewardedComplete();
    };
    Image* fill = rewardedGaugeFill.Get();
    if (!fill) {
        done();
        return;
    }
    // Ends the gauge tween of an earlier video first, so two tweens never drive the same fill.
    Tweens::CompleteAndKill(fill);
    UITween::FillAmount(*fill, to, 0.5f).OnComplete(done);
}

void UIShopItemBtn::Awake() {
    _btn = gameObject().GetComponent<Button>();
    _img = gameObject().GetComponent<Image>();
    _upgradeFX = gameObject().GetComponentInChildren<ParticleSystem>(true);
}

void UIShopItemBtn::ListenForClicks() {
    Button* b = _btn.Get();
    // The flag is set only once a button exists, so a call that found none can be repeated later.
    if (!b || _listening) return;
    _listening = true;
    Ref<UIShopItemBtn> self(this);
    b->onClick.Subscribe([self] {
        if (UIShopItemBtn* btn = self.Get()) btn->OnClicked();
    });
}

void UIShopItemBtn::ShowLocked() {
    _locked = true;
    SetSkinColor(Color(0, 0, 0, 1));
    if (Image* img = _img.Get()) img->color = lockedColor;
    ShowPart(lockBadge, true);
}

void UIShopItemBtn::ShowUnlocked(bool pPlayFX, bool pUpdateBgImgColor) {
    _locked = false;
    SetSkinColor(Color(1, 1, 1, 1));
    if (pPlayFX) PlayUpgradeFX();
    if (pUpdateBgImgColor)
        if (Image* img = _img.Get()) img->color = baseColor;
    ShowPart(lockBadge, false);
}

// Does nothing while no model is shown and remembers no colour, so the locked or unlocked look has
// to be applied again after a model appears.
void UIShopItemBtn::SetSkinColor(const Color& c) {
    GameObject* shown = ShownModel();
    if (!shown) return;
    // Every part of the model, so a kind made of several meshes reads as one silhouette.
    for (Renderable* r : shown->GetComponentsInChildren<Renderable>(true))
        for (const std::shared_ptr<Material>& m : r->materials())
            if (m) m->SetColor("_BaseColor", c);
}

void UIShopItemBtn::UpdateCounterText() {
    // The watched count is capped for display: three videos of two read "2/2".
    if (Text* t = rewardedCounterTxt.Get())
        t->text = Format("{0}/{1}", std::min(_rewardedCounter, rewardedToWatch), rewardedToWatch);
}

void UIShopItemBtn::PlayUpgradeFX() {
    if (ParticleSystem* fx = _upgradeFX.Get()) fx->Play();
}

void UIShopItemBtn::ResetRewardedProgress() {
    UpdateCounterText();
    if (Image* fill = rewardedGaugeFill.Get()) fill->fillAmount = 0.0f;
}
