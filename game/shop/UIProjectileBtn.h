#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/throwing/ProjectileTypes.h"

class Button;
class Image;
class MeshRenderer;
class ParticleSystem;
class Text;
class UIModel;
class UIProjectileShopPage;

// One throwable kind in the projectile shop: its live skin (a UIModel showing a copy of the
// kind's skin template: black while locked, in colour once owned), its tier stars, the
// rewarded-video progress of a locked kind ("n/N" and a gauge) and its upgrade effect. The
// background colour tells owned, locked and selected apart; a lock badge marks locked kinds.
class UIProjectileBtn : public Component {
    RUBBLE_COMPONENT(UIProjectileBtn)

public:
    Color baseColor = Color::White();
    Color lockedColor = Color::Grey();
    Color selectedColor = Color::Yellow();
    // Parent of the button's star images.
    Ref<GameObject> starContainer;
    // The rewarded-progress group (gauge and text).
    Ref<GameObject> rewardedCounter;
    // Its fill shows videos watched / videos needed.
    Ref<Image> rewardedGaugeFill;
    // Shows "{0}/{1}" = watched/needed.
    Ref<Text> rewardedCounterTxt;
    // Rewarded videos that unlock this kind.
    int rewardedToWatch = 3;
    // The live view the skin stands in.
    Ref<UIModel> skinView;
    // Shown while the kind is locked.
    Ref<GameObject> lockBadge;

    ProjectileTypes projectileType() const { return _projectileType; }
    int upgradeTier() const { return _upgradeTier; }
    bool locked() const { return _locked; }
    // The skin instance shown on the button (null before the first UpdateSkin).
    GameObject* skin() const { return _skin.Get(); }
    UIProjectileShopPage* currentPage() const { return _currentPage.Get(); }
    // Videos watched for this kind in this run.
    int rewardedWatched() const { return _rewardedCounter; }

    // Shows the kind with its skin at the tier, on the page; a click selects the button.
    void Setup(ProjectileTypes pProjectileType, const GameObject* pSkin, int pUpgradeTier,
               UIProjectileShopPage* pPage);
    // Background: selectedColor when selected, else lockedColor when locked, else baseColor.
    void Select(bool pSelected);
    // Locked: a black silhouette, lockedColor, no stars, the rewarded progress shown.
    void Lock();
    // Owned: the skin in colour, the stars shown, the rewarded progress hidden; plays the
    // effect and sets baseColor when asked.
    void Unlock(bool pPlayFX, bool pUpdateBgImgColor);
    // Counts one watched video, tweens the gauge and unlocks (as rewarded) at the last one.
    void UnlockRewardedWatched();
    // Shows the new tier's skin and stars and plays the effect.
    void Upgrade(const GameObject* pSkin, int pUpgradeTier);
    // Replaces the shown skin by an instance of the template and stores the tier.
    void UpdateSkin(const GameObject* pSkin, int pUpgradeTier);

protected:
    void Awake() override;

private:
    void UpdateStars();
    void UpdateCounterText();
    void SetSkinColor(const Color& c);

    ProjectileTypes _projectileType = ProjectileTypes::Nokia;
    int _upgradeTier = 0;
    bool _locked = false;
    bool _listening = false;
    Ref<GameObject> _skin;
    Ref<UIProjectileShopPage> _currentPage;
    Ref<Button> _btn;
    Ref<Image> _img;
    Ref<MeshRenderer> _skinMeshRenderer;
    Ref<ParticleSystem> _upgradeFX;
    std::vector<Ref<Image>> _stars;
    int _rewardedCounter = 0;
};
