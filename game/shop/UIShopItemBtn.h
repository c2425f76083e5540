#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Button;
class Image;
class ParticleSystem;
class Text;
class UIModel;

// What the two shops' item buttons share: a live model in a UIModel (black while locked), the
// background colour telling owned, locked and selected apart, a lock badge, the rewarded-video
// progress ("n/N" and a gauge) and the unlock effect. The character and projectile buttons add
// what their kind needs and say what a click and a last watched video do.
class UIShopItemBtn : public Component {
    RUBBLE_COMPONENT(UIShopItemBtn)

public:
    Color baseColor = Color::White();
    Color lockedColor = Color::Grey();
    Color selectedColor = Color::Yellow();
    // The rewarded-progress group (gauge and text).
    Ref<GameObject> rewardedCounter;
    // Its fill shows videos watched / videos needed.
    Ref<Image> rewardedGaugeFill;
    // Shows "{0}/{1}" = watched/needed.
    Ref<Text> rewardedCounterTxt;
    // Rewarded videos that unlock the kind.
    int rewardedToWatch = 2;
    // The live view the model stands in.
    Ref<UIModel> skinView;
    // Shown while the kind is locked.
    Ref<GameObject> lockBadge;

    bool locked() const { return _locked; }
    // Videos watched for this kind in this run.
    int rewardedWatched() const { return _rewardedCounter; }

    // Background: selectedColor when selected, else lockedColor when locked, else baseColor.
    void Select(bool pSelected);
    // Counts one watched video, tweens the gauge and calls OnRewardedComplete at the last one
    // while the kind is still locked.
    void UnlockRewardedWatched();

protected:
    void Awake() override;
    // Subscribes OnClicked to the button's clicks, once.
    void ListenForClicks();
    // Locked look: the model black, lockedColor, the lock badge shown.
    void ShowLocked();
    // Owned look: the model in colour, the lock badge hidden; plays the effect and sets
    // baseColor when asked.
    void ShowUnlocked(bool pPlayFX, bool pUpdateBgImgColor);
    // Every renderer of the shown model gets the colour (a whole silhouette while locked).
    void SetSkinColor(const Color& c);
    void UpdateCounterText();
    void PlayUpgradeFX();
    // Starts the gauge at zero and the counter text at 0/N.
    void ResetRewardedProgress();
    // The shown model instance (null before one is shown).
    virtual GameObject* ShownModel() const = 0;
    // What a click on the button does.
    virtual void OnClicked() = 0;
    // What the last needed video does.
    virtual void OnRewardedComplete() = 0;

    bool _locked = false;

private:
    bool _listening = false;
    Ref<Button> _btn;
    Ref<Image> _img;
    Ref<ParticleSystem> _upgradeFX;
    int _rewardedCounter = 0;
};
