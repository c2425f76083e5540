/*
 * Puts one character kind on a shop button and reports back to UIManager: a click selects the
 * button, and a completed rewarded count unlocks the kind. Setup creates the model that ShownModel
 * hands out, so ShownModel returns null until Setup has stored a skin.
 */
#include "game/shop/UICharacterBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UIModel.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/CharacterSkin.h"
#include "game/screens/UIManager.h"
#include "game/shop/UICharacterShopPage.h"

RUBBLE_REGISTER_COMPONENT(UICharacterBtn, UIShopItemBtn, [](TypeInfo&) {})

CharacterSkin* UICharacterBtn::skin() const {
    return _skin.Get();
}

UICharacterShopPage* UICharacterBtn::currentPage() const {
    return _currentPage.Get();
}

void UICharacterBtn::Setup(CharacterTypes pCharacterType, bool pRewardedOnly,
                           UICharacterShopPage* pPage) {
    _currentPage = pPage;
    _characterType = pCharacterType;
    _rewardedOnly = pRewardedOnly;
    CharacterManager* cm = CharacterManager::instance();
    UIModel* view = skinView.Get();
    CharacterSkin* proto = cm ? cm->characterSkin.Get() : nullptr;
    // Without a view or a collection skin the button still gets its kind, page and click handling,
    // just no model.
    if (view && proto) {
        GameObject* shown = view->SetModel(proto->gameObject());
        CharacterSkin* s = shown ? shown->GetComponent<CharacterSkin>() : nullptr;
        _skin = s;
        if (s) s->Activate(pCharacterType, 1.0f);
        // The copied model starts with the prototype's mesh, so the kind's own mesh is put on it
        // here. A non-null proto implies a non-null cm, which is why cm is not tested again.
        if (SkinnedMeshRenderer* r =
                shown ? shown->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr)
            r->SetSharedMesh(cm->GetCharacterMesh(pCharacterType));
    }
    ListenForClicks();
    ResetRewardedProgress();
}

void UICharacterBtn::Lock() {
    ShowLocked();
    // This also hides the counter on an ordinary kind, whereas Unlock touches it only for a
    // rewarded-only one.
    if (GameObject* g = rewardedCounter.Get()) g->SetActive(_rewardedOnly);
}

void UICharacterBtn::Unlock(bool pPlayFX, bool pUpdateBgImgColor) {
    ShowUnlocked(pPlayFX, pUpdateBgImgColor);
    if (_rewardedOnly)
        if (GameObject* g = rewardedCounter.Get()) g->SetActive(false);
}

GameObject* UICharacterBtn::ShownModel() const {
    CharacterSkin* s = _skin.Get();
    return s ? &s->gameObject() : nullptr;
}

void UICharacterBtn::OnClicked() {
    if (UIManager* ui = UIManager::instance()) ui->SelectCharacterBtn(this);
}

void UICharacterBtn::OnRewardedComplete() {
    // The two flags mark the unlock as paid by video and as that of a rewarded-only kind.
    if (UIManager* ui = UIManager::instance()) ui->UnlockCharacter(this, true, true);
}
