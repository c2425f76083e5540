#include "game/shop/UICharacterBtn.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModel.h"
#include "engine/ui/UITween.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/CharacterSkin.h"
#include "game/screens/UIManager.h"
#include "game/shop/UICharacterShopPage.h"

RUBBLE_REGISTER_COMPONENT(UICharacterBtn, Component, [](TypeInfo& t) {
    t.Field("baseColor", &UICharacterBtn::baseColor)
        .Field("lockedColor", &UICharacterBtn::lockedColor)
        .Field("selectedColor", &UICharacterBtn::selectedColor)
        .Field("rewardedCounter", &UICharacterBtn::rewardedCounter)
        .Field("rewardedGaugeFill", &UICharacterBtn::rewardedGaugeFill)
        .Field("rewardedCounterTxt", &UICharacterBtn::rewardedCounterTxt)
        .Field("rewardedToWatch", &UICharacterBtn::rewardedToWatch)
        .Field("skinView", &UICharacterBtn::skinView)
        .Field("lockBadge", &UICharacterBtn::lockBadge);
})

namespace {

void Show(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

CharacterSkin* UICharacterBtn::skin() const {
    return _skin.Get();
}

UICharacterShopPage* UICharacterBtn::currentPage() const {
    return _currentPage.Get();
}

void UICharacterBtn::Awake() {
    _btn = gameObject().GetComponent<Button>();
    _img = gameObject().GetComponent<Image>();
    _upgradeFX = gameObject().GetComponentInChildren<ParticleSystem>(true);
}

void UICharacterBtn::Setup(CharacterTypes pCharacterType, bool pRewardedOnly,
                           UICharacterShopPage* pPage) {
    _currentPage = pPage;
    _characterType = pCharacterType;
    _rewardedOnly = pRewardedOnly;
    CharacterManager* cm = CharacterManager::instance();
    UIModel* view = skinView.Get();
    CharacterSkin* proto = cm ? cm->characterSkin.Get() : nullptr;
    if (view && proto) {
        GameObject* shown = view->SetModel(proto->gameObject());
        CharacterSkin* s = shown ? shown->GetComponent<CharacterSkin>() : nullptr;
        _skin = s;
        if (s) s->Activate(pCharacterType, 1.0f);
        _skinMeshRenderer =
            shown ? shown->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
        if (SkinnedMeshRenderer* r = _skinMeshRenderer.Get())
            r->SetSharedMesh(cm->GetCharacterMesh(pCharacterType));
    }
    if (Button* b = _btn.Get(); b && !_listening) {
        _listening = true;
        Ref<UICharacterBtn> self(this);
        b->onClick.Subscribe([self] {
            UICharacterBtn* btn = self.Get();
            UIManager* ui = UIManager::instance();
            if (btn && ui) ui->SelectCharacterBtn(btn);
        });
    }
    UpdateCounterText();
    if (Image* fill = rewardedGaugeFill.Get()) fill->fillAmount = 0.0f;
}

void UICharacterBtn::SetSkinColor(const Color& c) {
    CharacterSkin* s = _skin.Get();
    if (!s) return;
    for (SkinnedMeshRenderer* r :
         s->gameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true))
        for (const std::shared_ptr<Material>& m : r->materials())
            if (m) m->SetColor("_BaseColor", c);
}

void UICharacterBtn::Select(bool pSelected) {
    if (Image* img = _img.Get())
        img->color = pSelected ? selectedColor : _locked ? lockedColor : baseColor;
}

void UICharacterBtn::Lock() {
    _locked = true;
    SetSkinColor(Color(0, 0, 0, 1));
    if (Image* img = _img.Get()) img->color = lockedColor;
    Show(rewardedCounter, _rewardedOnly);
    Show(lockBadge, true);
}

void UICharacterBtn::Unlock(bool pPlayFX, bool pUpdateBgImgColor) {
    _locked = false;
    SetSkinColor(Color(1, 1, 1, 1));
    if (pPlayFX)
        if (ParticleSystem* fx = _upgradeFX.Get()) fx->Play();
    if (pUpdateBgImgColor)
        if (Image* img = _img.Get()) img->color = baseColor;
    if (_rewardedOnly) Show(rewardedCounter, false);
    Show(lockBadge, false);
}

void UICharacterBtn::UnlockRewardedWatched() {
    ++_rewardedCounter;
    UpdateCounterText();
    const float to = rewardedToWatch > 0 ? std::min(1.0f, static_cast<float>(_rewardedCounter) /
                                                              static_cast<float>(rewardedToWatch))
                                         : 1.0f;
    Ref<UICharacterBtn> self(this);
    auto done = [self] {
        UICharacterBtn* btn = self.Get();
        if (!btn || btn->_rewardedCounter < btn->rewardedToWatch || !btn->_locked) return;
        if (UIManager* ui = UIManager::instance()) ui->UnlockCharacter(btn, true, true);
    };
    Image* fill = rewardedGaugeFill.Get();
    if (!fill) {
        done();
        return;
    }
    Tweens::CompleteAndKill(fill);
    UITween::FillAmount(*fill, to, 0.5f).OnComplete(done);
}

void UICharacterBtn::UpdateCounterText() {
    if (Text* t = rewardedCounterTxt.Get())
        t->text = Format("{0}/{1}", std::min(_rewardedCounter, rewardedToWatch), rewardedToWatch);
}
