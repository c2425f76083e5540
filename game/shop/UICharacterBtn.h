#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/CharacterTypes.h"

class Button;
class CharacterSkin;
class Image;
class ParticleSystem;
class SkinnedMeshRenderer;
class Text;
class UICharacterShopPage;
class UIModel;

// One character kind in the character shop: a live copy of the collection's skin model in a
// UIModel, given the kind's mesh and decorations (a black silhouette while locked), the
// rewarded-video progress of a rewarded-only kind ("n/N" and a gauge) and an unlock effect.
// The background colour tells owned, locked and selected apart; a lock badge marks locked kinds.
class UICharacterBtn : public Component {
    RUBBLE_COMPONENT(UICharacterBtn)

public:
    Color baseColor = Color::White();
    Color lockedColor = Color::Grey();
    Color selectedColor = Color::Yellow();
    // The rewarded-progress group, used only by rewarded-only kinds.
    Ref<GameObject> rewardedCounter;
    Ref<Image> rewardedGaugeFill;
    Ref<Text> rewardedCounterTxt;
    // Videos that unlock a rewarded-only kind.
    int rewardedToWatch = 2;
    // The live view the skin stands in.
    Ref<UIModel> skinView;
    // Shown while the kind is locked.
    Ref<GameObject> lockBadge;

    CharacterTypes characterType() const { return _characterType; }
    bool locked() const { return _locked; }
    bool rewardedOnly() const { return _rewardedOnly; }
    // The model instance shown on the button (null before Setup).
    CharacterSkin* skin() const;
    UICharacterShopPage* currentPage() const;
    int rewardedWatched() const { return _rewardedCounter; }

    // Shows the kind: a new instance of the collection's skin with the kind's mesh and
    // decorations; a click selects the button.
    void Setup(CharacterTypes pCharacterType, bool pRewardedOnly, UICharacterShopPage* pPage);
    // Background: selectedColor when selected, else lockedColor when locked, else baseColor.
    void Select(bool pSelected);
    // Locked: a black silhouette, lockedColor, the progress of a rewarded-only kind shown.
    void Lock();
    // Owned: the model in colour, the progress hidden; plays the effect and sets baseColor when
    // asked.
    void Unlock(bool pPlayFX, bool pUpdateBgImgColor);
    // Counts one watched video, tweens the gauge and unlocks (as rewarded-only) at the last one.
    void UnlockRewardedWatched();

protected:
    void Awake() override;

private:
    void SetSkinColor(const Color& c);
    void UpdateCounterText();

    CharacterTypes _characterType = CharacterTypes::Normal;
    bool _locked = false;
    bool _rewardedOnly = false;
    bool _listening = false;
    Ref<CharacterSkin> _skin;
    Ref<UICharacterShopPage> _currentPage;
    Ref<Button> _btn;
    Ref<Image> _img;
    Ref<SkinnedMeshRenderer> _skinMeshRenderer;
    Ref<ParticleSystem> _upgradeFX;
    int _rewardedCounter = 0;
};
