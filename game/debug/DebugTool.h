#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "game/flow/GameSingleton.h"

class GameObject;
class InputField;
class Slider;

// The makers' in-game console: a panel opened from a debug button that jumps to any level,
// grants coins, opens the rating popup, the cross-promotion square and the mediation test
// suite, turns the background flat green for screen recordings, and shows the camera rig's
// position and the camera's rotation in fields and sliders that move them. Camera tuning works
// only from the title screen. The screens, fields and sliders are scene objects; this
// component holds the handlers bound to them. Numbers in the camera fields use a point as
// separator on every device.
class DebugTool : public GameSingleton<DebugTool> {
    RUBBLE_COMPONENT(DebugTool)

public:
    // Set once the console first opens; nothing reads it.
    static inline bool active = false;

    Ref<GameObject> debugConsole;
    Ref<GameObject> mainMenuScreen;
    Ref<GameObject> levelSettingsScreen;
    Ref<GameObject> colorSettingsScreen;
    Ref<GameObject> cameraSettingsScreen;
    Ref<InputField> levelInputField;
    Ref<InputField> xPosInputfield;
    Ref<InputField> xRotInputfield;
    Ref<Slider> xPosSlider;
    Ref<Slider> xRotSlider;
    Ref<InputField> yPosInputfield;
    Ref<InputField> yRotInputfield;
    Ref<Slider> yPosSlider;
    Ref<Slider> yRotSlider;
    Ref<InputField> zPosInputfield;
    Ref<InputField> zRotInputfield;
    Ref<Slider> zPosSlider;
    Ref<Slider> zRotSlider;

    // Coins granted by OnMaxCoinBtn.
    static constexpr int kMaxCoins = 9999999;

    // Screens.
    void OnDebugBtn();
    void OnCloseDebugConsoleBtn();
    void OnLevelSettingsBtn();
    void OnColorSettingsBtn();
    void OnCameraSettingsBtn();
    // Level and economy.
    void OnSelectLevelBtn();
    void OnMaxCoinBtn();
    void OnRatingPopupBtn();
    void ShowSquareCrossPromo();
    void TestMediation();
    // Green screen: on saves the background colour and turns fog off; off restores both.
    void OnBtnGreenScreen();
    // Camera fields: selection, end of editing, slider changes.
    void OnSelect();
    void OnDeselect();
    void ChangeCameraPos();
    void ChangeCameraRotation();
    void ChangeCameraPosWithSlider();
    void ChangeCameraRotationWithSlider();
    // Game events: the camera controls work on the title screen only.
    void Title();
    void Play();

    // A decimal integer ("12", " -3 ", "+7"); false for anything else.
    static bool ParseInteger(const std::string& text, int& out);
    // A decimal number with a point as separator whatever the device's language; false for
    // anything else (empty, "1,5", "abc", inf, nan).
    static bool ParseDecimal(const std::string& text, float& out);
    // The number in the shortest plain decimal form that reads back exactly, with a point.
    static std::string FormatNumber(float value);
    // The angle brought into the slider's range: minus 360 above its maximum, plus 360 below
    // its minimum.
    static float FoldIntoRange(float degrees, float minValue, float maxValue);

    bool greenScreen() const { return _greenScreen; }
    const Color& previousColor() const { return _previousColor; }
    bool usingFog() const { return _usingFog; }
    int timePressed() const { return _timePressed; }
    bool selected() const { return _selected; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // The six camera fields and sliders become (non-)interactive.
    void SetCameraControlsInteractable(bool on);
    void ShowOnly(GameObject* screen);

    bool _greenScreen = false;
    Color _previousColor;
    bool _usingFog = false;
    int _timePressed = 0;
    bool _selected = false;
    bool _sliderCallback = true;
};
