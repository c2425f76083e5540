#pragma once

#include "engine/core/Ref.h"
#include "game/characters/CharacterTypes.h"
#include "game/shop/UIShopItemBtn.h"

class CharacterSkin;
class SkinnedMeshRenderer;
class UICharacterShopPage;

// One character kind in the character shop: a live copy of the collection's skin model in a
// UIModel, given the kind's mesh and decorations (a black silhouette while locked), the
// rewarded-video progress of a rewarded-only kind ("n/N" and a gauge) and an unlock effect.
// The background colour tells owned, locked and selected apart; a lock badge marks locked kinds.
class UICharacterBtn : public UIShopItemBtn {
    RUBBLE_COMPONENT(UICharacterBtn)

public:
    CharacterTypes characterType() const { return _characterType; }
    bool rewardedOnly() const { return _rewardedOnly; }
    // The model instance shown on the button (null before Setup).
    CharacterSkin* skin() const;
    UICharacterShopPage* currentPage() const;

    // Shows the kind: a new instance of the collection's skin with the kind's mesh and
    // decorations; a click selects the button.
    void Setup(CharacterTypes pCharacterType, bool pRewardedOnly, UICharacterShopPage* pPage);
    // Locked: a black silhouette, lockedColor, the progress of a rewarded-only kind shown.
    void Lock();
    // Owned: the model in colour, the progress hidden; plays the effect and sets baseColor when
    // asked.
    void Unlock(bool pPlayFX, bool pUpdateBgImgColor);

protected:
    GameObject* ShownModel() const override;
    void OnClicked() override;
    void OnRewardedComplete() override;

private:
    CharacterTypes _characterType = CharacterTypes::Normal;
    bool _rewardedOnly = false;
    Ref<CharacterSkin> _skin;
    Ref<UICharacterShopPage> _currentPage;
};
