#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/flow/GameSingleton.h"

class CoinShower;
class Canvas;
class CanvasGroup;
class Image;
class JuicyToggle;
class LevelDisplay;
class Slider;
class Text;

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

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Ref<LevelDisplay>> _levelDisplays;
    TweenHandle _pointerTween;
    TweenHandle _jaugeTween;
    // The wallet value last shown (-1 before the first).
    int _walletShown = -1;
};
