#pragma once

#include "engine/core/Color.h"

class CoinShower;
class Button;
class Canvas;
class CanvasGroup;
class DropDownMenu;
class GameObject;
class Image;
class JuicyToggle;
class LevelDisplay;
class RectTransform;
class Slider;
class Text;
class Transform;

// Builds the main scene's user interface with engine/ui in the game's look: the main canvas
// (loading, tutorial, title with its shop button, HUD, game-over, level-complete, rating popup,
// black and red overlays) and the input canvas (a full-screen touch surface). Every screen keeps
// its content inside a toolkit SafeArea (clear of notches and of the banner). Buttons are bound to
// the operations they call (UIManager, GameManager, DropDownMenu) by bound calls, which the
// scene file keeps. Returns the parts UIManager and the throwing rig need.
class MainScreens {
public:
    struct Parts {
        // The objects whose UIManager and GameManager the buttons call.
        GameObject* uiManager = nullptr;
        GameObject* gameManager = nullptr;
        // Canvases.
        Canvas* mainCanvas = nullptr;
        Canvas* inputCanvas = nullptr;
        // The input canvas' full-screen touch surface (the rig binds its input to it) and its
        // safe area for on-screen controls.
        Image* touchSurface = nullptr;
        RectTransform* inputArea = nullptr;
        // Screens.
        GameObject* loadingScreen = nullptr;
        GameObject* tutoScreen = nullptr;
        GameObject* titleScreen = nullptr;
        CanvasGroup* inGameScreen = nullptr;
        CanvasGroup* gameoverScreen = nullptr;
        CanvasGroup* levelCompleteScreen = nullptr;
        GameObject* ratingPopup = nullptr;
        Image* blackScreen = nullptr;
        Image* redScreen = nullptr;
        // Loading.
        Image* loadingJaugeFill = nullptr;
        // Title.
        Text* coinTxt = nullptr;
        JuicyToggle* muteToggle = nullptr;
        JuicyToggle* hapticsToggle = nullptr;
        GameObject* gdprBtn = nullptr;
        GameObject* crossPromoPosition = nullptr;
        DropDownMenu* settingsMenu = nullptr;
        Button* settingsButton = nullptr;
        // Opens the projectile shop.
        Button* shopButton = nullptr;
        // In game.
        LevelDisplay* sampleLevelDisplay = nullptr;
        Slider* progressionJaugeSlider = nullptr;
        Image* progressionJaugeFill = nullptr;
        GameObject* nextLevelBg = nullptr;
        Text* objectRemainingTxt = nullptr;
        // Level complete.
        Text* gainedCoinTxt = nullptr;
        CoinShower* rewardCoins = nullptr;
        GameObject* claimBtn = nullptr;
        GameObject* noThxBtn = nullptr;
        GameObject* afterRVBtn = nullptr;
        Text* claimBtnMultiplicatorTxt = nullptr;
        Text* afterRVBtnMultiplicatorTxt = nullptr;
        Transform* tapTimingPointerImg = nullptr;
        // Buttons, for tests and scripted runs (each also reachable by its object's name).
        Button* noThanksButton = nullptr;
        Button* afterRVButton = nullptr;
        Button* claimButton = nullptr;
        Button* rateButton = nullptr;
        Button* closeRatingButton = nullptr;
        Button* tryAgainButton = nullptr;
    };

    // The level map's colours (UIManager's level display colours) and the gauge's colours.
    static Color LevelBaseColor();
    static Color LevelSelectedColor();
    static Color LevelCompletedColor();
    static Color GaugeBaseColor();
    static Color GaugeCompleteColor();
    // The pointer swings between -PointerMaxRotation and +PointerMaxRotation (degrees about z).
    static constexpr float kPointerMaxRotation = 60.0f;

    // Builds both canvases in the active scene; the buttons call the UIManager on uiManager
    // and the GameManager on gameManager.
    static Parts Build(GameObject& uiManager, GameObject& gameManager);
};
