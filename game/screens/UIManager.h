#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/flow/GameSingleton.h"
#include "game/throwing/ProjectileTypes.h"

class CoinShower;
class Canvas;
class CanvasGroup;
class HorizontalLayoutGroup;
class Image;
class JuicyToggle;
class LevelDisplay;
class ParticleSystem;
class ScrollSnap;
class ShopBtn;
class Slider;
class Sprite;
class Text;
class UICharacterBtn;
class UICharacterShopPage;
class UIProjectileBtn;
class UIProjectileShopPage;

// The main scene's user interface: every screen, the switches between them on the game
// events, the black transition between levels, the title screen's settings, the rating
// popup, the HUD with the level map and the end-of-level reward screen.
class UIManager : public GameSingleton<UIManager> {
    RUBBLE_COMPONENT(UIManager)

public:
    // Screens.
    Ref<GameObject> loadingScreen;
    Ref<GameObject> tutoScreen;
    Ref<GameObject> titleScreen;
    Ref<CanvasGroup> inGameScreen;
    Ref<CanvasGroup> gameoverScreen;
    Ref<CanvasGroup> levelCompleteScreen;
    Ref<GameObject> ratingPopup;
    Ref<Canvas> mainCanvas;
    Ref<Canvas> inputCanvas;
    Ref<Image> blackScreen;
    Ref<Image> redScreen;
    // Loading.
    Ref<Image> loadingJaugeFill;
    // Title.
    Ref<Text> coinTxt;
    Ref<JuicyToggle> muteToggle;
    Ref<JuicyToggle> hapticsToggle;
    Ref<GameObject> gdprBtn;
    Ref<GameObject> crossPromoPosition;
    // In game: the level map and the progression gauge.
    Ref<LevelDisplay> sampleLevelDisplay;
    bool addBonusLevelDisplay = true;
    int levelDisplayCount = 5;
    Color levelDisplayBaseColor = Color::White();
    Color levelDisplaySelectedColor = Color::White();
    Color levelDisplayCompletedColor = Color::White();
    Ref<Slider> progressionJaugeSlider;
    Ref<Image> progressionJaugeFill;
    Color progressionJaugeBaseColor = Color::White();
    Color progressionJaugeCompleteColor = Color::White();
    Ref<GameObject> nextLevelBg;
    Ref<Text> objectRemainingTxt;
    // Level complete.
    Vector3 pointerMaxRotation{0.0f, 0.0f, 60.0f};
    Ref<Text> gainedCoinTxt;
    // The reward screen's wallet: coins fly into it and its count rolls up (optional).
    Ref<CoinShower> rewardCoins;
    Ref<GameObject> claimBtn;
    Ref<GameObject> noThxBtn;
    Ref<GameObject> afterRVBtn;
    Ref<Text> claimBtnMultiplicatorTxt;
    Ref<Text> afterRVBtnMultiplicatorTxt;
    Ref<Transform> tapTimingPointerImg;
    // Shop wallet label.
    Ref<Text> shopCoinTxt;
    // The shops: their shared root, both screens and their phone/tablet fitting.
    Ref<GameObject> ShopUI;
    Ref<GameObject> projectileShopScreen;
    Ref<GameObject> characterShopScreen;
    // Width / height ratios of the phone and tablet reference layouts.
    float shopIphoneRatio = 0.5625f;
    float shopIpadRatio = 0.75f;
    // Uniform scale of both shop screens at those ratios.
    float shopIphoneScale = 1.0f;
    float shopIpadScale = 1.0f;
    // Rectangle offsets of both shop screens at those ratios (canvas units).
    Vector2 shopIphoneRectTransformSize;
    Vector2 shopIpadRectTransformSize;
    // The projectile shop.
    std::vector<Ref<ShopBtn>> projectileBtns;
    Ref<ScrollSnap> projectileShopScrollSnap;
    Ref<UIProjectileShopPage> sampleProjectilShopPage;
    Ref<HorizontalLayoutGroup> projectileShopContentLayoutGroup;
    Ref<ParticleSystem> projectileUpgradeFX;
    Ref<GameObject> projectilePreviewContainer;
    Ref<GameObject> projectilePreviewStarContainer;
    Ref<GameObject> projectileLockImg;
    // Holds the preview's live view (a UIModel) of the selected skin.
    Ref<GameObject> projectileSkinContainer;
    std::shared_ptr<Sprite> starEmpty;
    std::shared_ptr<Sprite> starFull;
    Ref<GameObject> unlockProjectileBtn;
    Ref<GameObject> upgradeProjectileBtns;
    // The character shop.
    std::vector<Ref<ShopBtn>> characterBtns;
    Ref<ScrollSnap> characterShopScrollSnap;
    Ref<UICharacterShopPage> sampleCharacterShopPage;
    Ref<HorizontalLayoutGroup> characterShopContentLayoutGroup;
    Ref<ParticleSystem> characterUpgradeFX;
    Ref<GameObject> characterPreviewContainer;
    Ref<GameObject> characterLockImg;
    // Holds the preview's live view (a UIModel) of the selected character.
    Ref<GameObject> characterSkinContainer;
    // The single unlock button of a rewarded-only kind.
    Ref<GameObject> unlockCharacterBtn;
    // The random-unlock pair (coins and rewarded video).
    Ref<GameObject> unlockCharacterBtns;
    // The way into the character shop from the projectile shop; hidden when the scene has no
    // character collection to sell.
    Ref<GameObject> characterShopTab;

    // Game-event handlers.
    void Loading();
    void Title();
    void Play();
    void Gameover();
    void LevelComplete();
    void Reset();

    // Fades the black screen in over 0.25 s, runs the callback at full black, waits 0.25 s
    // and fades out over 0.25 s.
    void FadeBlackScreen(std::function<void()> pCallback);
    // Flashes the red screen to half alpha and back over 0.4 s.
    void FlashRedScreen();
    void UpdateMuteToggle(bool pMute);
    void UpdateHapticsToggle(bool pHaptics);
    void OnBtnSettings();
    void OnBtnMute();
    void OnBtnHaptics();
    void OnBtnGDPR();
    void ShowRatingPopup();
    void OnBtnRating();
    void CloseRatingPopup();
    // The no-thanks button: leaves the end-of-level screen with the base reward.
    void OnBtnNoThanks();

    // HUD and level map.
    void SetupLevelDisplays();
    void SetLevelDisplays(int pCurrentLevel);
    void UpdateProgressionJauge(float pFillAmount);
    void UpdateRemaingObjects(int pObjectsLeft);
    void UpdateCoins(int pAmount);
    const std::vector<Ref<LevelDisplay>>& levelDisplays() const { return _levelDisplays; }

    // End-of-level reward.
    void UpdateTapeTimingGameUI();
    void PauseTapTimingPointer();
    void ResumeTapTimingPointer();
    void OnBtnClaim();
    void UpdateGainedCoins(int pValue);
    // Pops the object in (OutBack), holds it pDisplayTime seconds and pops it out (InBack).
    void PopUpAnimation(Transform* pTransform, float pDisplayTime);
    // The multiplier for a pointer angle (degrees from the centre).
    static int MultiplierForAngle(float degreesFromCentre);

    // The shops. Shows the shop root and switches the main UI and the touch input off.
    void OpenShop();
    // Hides the shop root and switches the main UI and the touch input back on.
    void CloseShop();
    void OpenProjectileShop();
    void CloseProjectileShop();
    // Fits both shop screens to the screen's width / height ratio between the references.
    void OnRatioChanged();
    // The price shown on the projectile shop's coin buttons.
    void UpdateProjectilePrice(int pAmount);
    // Builds the projectile shop's pages once (at start).
    void SetupProjectileShop();
    void SelectProjectileBtn(UIProjectileBtn* pBtn);
    void UpdateProjectileShopPreview();
    // Refreshes which button groups show, after 0.25 s when pWaitForBtnAnim (clicks on the
    // groups are ignored until then).
    void UpdateProjectileShopBtns(bool pWaitForBtnAnim);
    void UpdateProjectilePreviewStars(UIProjectileBtn* pBtn);
    void UpdateProjectileBtnSkin(ProjectileTypes pProjectileType, int pUpgradeTier);
    // The unlock and upgrade groups' purchases (pWithRewarded: after a watched video).
    void OnBtnUnlockProjectile(bool pWithRewarded);
    void OnBtnUpgradeProjectile(bool pWithRewarded);
    void UnlockProjectile(UIProjectileBtn* pBtn, bool pWithRewarded);
    void UpgradeProjectile(UIProjectileBtn* pBtn, bool pWithRewarded);
    // The shop's buttons in creation order, and the selected one.
    const std::vector<Ref<UIProjectileBtn>>& projectileShopBtns() const { return _projectileBtns; }
    UIProjectileBtn* selectedProjectileBtn() const;
    // True while a refresh of the button groups is pending.
    bool projectileBtnAnimating() const { return _projectileBtnAnimating; }

    // The price shown on the character shop's coin buttons.
    void UpdateCharacterPrice(int pAmount);
    void OpenCharacterShop();
    void CloseCharacterShop();
    // Builds the character shop's pages once (at start, after the projectile shop).
    void SetupCharacterShop();
    void SelectCharacterBtn(UICharacterBtn* pBtn);
    void UpdateCharacterShopPreview();
    // Refreshes which unlock buttons show, after 0.25 s when pWaitForBtnAnim.
    void UpdateCharacterShopBtns(bool pWaitForBtnAnim);
    // The unlock buttons' purchase: a random locked ordinary kind of the selected page (coins
    // or one video), or a video towards the selected rewarded-only kind.
    void OnBtnUnlockCharacter(bool pWithRewarded);
    void UnlockCharacter(UICharacterBtn* pCharacterBtn, bool pWithRewarded, bool pOnlyRVCharacter);
    const std::vector<Ref<UICharacterBtn>>& characterShopBtns() const { return _characterBtns; }
    UICharacterBtn* selectedCharacterBtn() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Celebrates a purchase on the button: a pop of its scale.
    static void PopButton(UIProjectileBtn* pBtn);
    void ScrollToSelectedProjectilePage();

    Ref<UIProjectileBtn> _selectedProjectileBtn;
    std::vector<Ref<UIProjectileBtn>> _projectileBtns;
    bool _projectileBtnAnimating = false;
    std::vector<Ref<Image>> _projectilePreviewStars;
    uint64_t _ratioSubscription = 0;
    void ScrollToSelectedCharacterPage();
    Ref<UICharacterBtn> _selectedCharacterBtn;
    std::vector<Ref<UICharacterBtn>> _characterBtns;
    bool _characterBtnAnimating = false;

    std::vector<Ref<LevelDisplay>> _levelDisplays;
    TweenHandle _pointerTween;
    TweenHandle _jaugeTween;
    // The wallet value last shown (-1 before the first).
    int _walletShown = -1;
};
