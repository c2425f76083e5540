/*
 * Turns presses and edits on an in-game panel into changes of level, coins, fog, background and
 * camera. Camera data flows both ways: LateUpdate copies the live pose into the controls, and the
 * ChangeCamera handlers read fields or sliders and write the pose back. Two flags keep these
 * directions apart: _selected pauses the copying during an edit, and _sliderCallback makes the
 * slider handlers ignore values set by this code. Position belongs to the rig's transform,
 * rotation to the main camera's. Awake claims the singleton before Start subscribes Title and
 * Play, which switch the camera controls on and off.
 */
#include "game/debug/DebugTool.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameServices.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/throwing/CustomCamera.h"

// The handlers, for scene files that bind the panel's controls by name.
RUBBLE_REGISTER_METHODS(DebugTool, [](MethodTable<DebugTool>& m) {
    // Each string is the name a scene file binds to, so renaming one here breaks the scenes that
    // use it even though the code still compiles.
    m.Method("OnDebugBtn", &DebugTool::OnDebugBtn)
        .Method("OnCloseDebugConsoleBtn", &DebugTool::OnCloseDebugConsoleBtn)
        .Method("OnLevelSettingsBtn", &DebugTool::OnLevelSettingsBtn)
        .Method("OnSelectLevelBtn", &DebugTool::OnSelectLevelBtn)
        .Method("OnMaxCoinBtn", &DebugTool::OnMaxCoinBtn)
        .Method("OnRatingPopupBtn", &DebugTool::OnRatingPopupBtn)
        .Method("ShowSquareCrossPromo", &DebugTool::ShowSquareCrossPromo)
        .Method("TestMediation", &DebugTool::TestMediation)
        .Method("OnColorSettingsBtn", &DebugTool::OnColorSettingsBtn)
        .Method("OnBtnGreenScreen", &DebugTool::OnBtnGreenScreen)
        .Method("OnCameraSettingsBtn", &DebugTool::OnCameraSettingsBtn)
        .Method("OnSelect", &DebugTool::OnSelect)
        .Method("OnDeselect", &DebugTool::OnDeselect)
        .Method("ChangeCameraPos", &DebugTool::ChangeCameraPos)
        .Method("ChangeCameraRotation", &DebugTool::ChangeCameraRotation)
        .Method("ChangeCameraPosWithSlider", &DebugTool::ChangeCameraPosWithSlider)
        .Method("ChangeCameraRotationWithSlider", &DebugTool::ChangeCameraRotationWithSlider);
})

RUBBLE_REGISTER_COMPONENT(DebugTool, Component, [](TypeInfo& t) {
    t.Field("debugConsole", &DebugTool::debugConsole)
        .Field("mainMenuScreen", &DebugTool::mainMenuScreen)
        .Field("levelSettingsScreen", &DebugTool::levelSettingsScreen)
        .Field("colorSettingsScreen", &DebugTool::colorSettingsScreen)
        .Field("cameraSettingsScreen", &DebugTool::cameraSettingsScreen)
        .Field("levelInputField", &DebugTool::levelInputField)
        .Field("xPosInputfield", &DebugTool::xPosInputfield)
        .Field("xRotInputfield", &DebugTool::xRotInputfield)
        .Field("xPosSlider", &DebugTool::xPosSlider)
        .Field("xRotSlider", &DebugTool::xRotSlider)
        .Field("yPosInputfield", &DebugTool::yPosInputfield)
        .Field("yRotInputfield", &DebugTool::yRotInputfield)
        .Field("yPosSlider", &DebugTool::yPosSlider)
        .Field("yRotSlider", &DebugTool::yRotSlider)
        .Field("zPosInputfield", &DebugTool::zPosInputfield)
        .Field("zRotInputfield", &DebugTool::zRotInputfield)
        .Field("zPosSlider", &DebugTool::zPosSlider)
        .Field("zRotSlider", &DebugTool::zRotSlider)
        // The fields are written after every other per-frame update.
        .Order(1000);
})

namespace {

// A screen that is not assigned is skipped, so the handlers work with a partly wired panel.
void Show(const Ref<GameObject>& screen, bool on) {
    if (GameObject* go = screen.Get()) go->SetActive(on);
}

// Reads the object's own flag and ignores its parents; a missing screen counts as hidden.
bool Shown(const Ref<GameObject>& screen) {
    GameObject* go = screen.Get();
    return go && go->ActiveSelf();
}

// The result is a view into text, so text must outlive it.
std::string_view Trimmed(const std::string& text) {
    std::string_view v = text;
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    // from_chars accepts no leading plus, so one is removed here: "+7" becomes "7". A lone "+" and
    // "+-3" keep theirs and therefore fail to parse.
    if (v.size() > 1 && v.front() == '+' && v[1] != '-') v.remove_prefix(1);
    return v;
}

// The three fields read as numbers; false (and nothing written) when one is not a number.
bool ReadFields(const Ref<InputField>& x, const Ref<InputField>& y, const Ref<InputField>& z,
                Vector3& out) {
    // A field that is not assigned fails the read just like text that is no number.
    const InputField* fields[3] = {x.Get(), y.Get(), z.Get()};
    float v[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!fields[i] || !DebugTool::ParseDecimal(fields[i]->text, v[i])) return false;
    // Written only after all three have parsed, so a caller never gets a mix of new and old axes.
    out = {v[0], v[1], v[2]};
    return true;
}

// All three sliders are required, because the result replaces the whole vector.
bool ReadSliders(const Ref<Slider>& x, const Ref<Slider>& y, const Ref<Slider>& z, Vector3& out) {
    if (!x || !y || !z) return false;
    out = {x->Value(), y->Value(), z->Value()};
    return true;
}

// Null when there is no rig or the rig has no main camera; callers test for it.
Transform* CameraTransform() {
    CustomCamera* rig = CustomCamera::instance();
    Camera* cam = rig ? rig->mainCam.Get() : nullptr;
    return cam ? &cam->transform() : nullptr;
}

}  // namespace

bool DebugTool::ParseInteger(const std::string& text, int& out) {
    std::string_view v = Trimmed(text);
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // from_chars stops at the first character it cannot use, so the end must be reached too: "12a"
    // and "1.5" both stop early and are refused. A number too large for int sets ec. In each case
    // out keeps its old value.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return false;
    out = n;
    return true;
}

bool DebugTool::ParseDecimal(const std::string& text, float& out) {
    std::string_view v = Trimmed(text);
    float f = 0.0f;
    // from_chars reads the C locale's form (a point) whatever the process' locale says.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f, std::chars_format::fixed);
    // "1,5" stops at the comma and "1e5" at the e, since the fixed format takes no exponent, so
    // both miss the end. "inf" and "nan" are read successfully by from_chars, which is why
    // isfinite is tested as well.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f))
        return false;
    out = f;
    return true;
}

std::string DebugTool::FormatNumber(float value) {
    // Shortest digits that read back, never with an exponent (3.5e-06 would not read back as a
    // plain decimal).
    char buf[64];
    // Fixed notation can be long: the largest float needs 39 digits before the point, and tiny
    // values need a run of zeros after it. The buffer must hold both, plus a sign.
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed);
    std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// Euler angles may come as 0 to 360 while a slider spans negative values too. With limits of -180
// and 180, 350 becomes -10 and -190 becomes 170, the same directions; an angle on a limit stays as
// it is.
float DebugTool::FoldIntoRange(float degrees, float minValue, float maxValue) {
    if (degrees > maxValue) return degrees - 360.0f;
    if (degrees < minValue) return degrees + 360.0f;
    return degrees;
}

void DebugTool::Awake() {
    if (!InitSingleton()) return;
    // Read once, before the green screen can switch fog off. The toggle touches fog only if it was
    // on here, so a scene without fog does not gain it.
    _usingFog = RenderSettings::Fog();
}

void DebugTool::Start() {
    // An instance that did not become the singleton must not subscribe or move the sliders.
    if (instance() != this) return;
    // Subscribed before the camera check below, so the controls still follow the game state when
    // no camera is found.
    if (GameManager* gm = GameManager::instance()) {
        gm->onTitle.Subscribe(this, &DebugTool::Title);
        gm->onPlay.Subscribe(this, &DebugTool::Play);
    } else {
        Log::Warning("DebugTool: no GameManager, the camera controls follow no game state");
    }
    Transform* cam = CameraTransform();
    if (!cam) return;
    const Vector3 e = cam->EulerAngles();
    const float angles[3] = {e.x, e.y, e.z};
    Slider* sliders[3] = {xRotSlider.Get(), yRotSlider.Get(), zRotSlider.Get()};
    // The sliders are set one at a time. Without this guard, a change reported after the first
    // would make the handler rotate the camera with the other two sliders' old values.
    _sliderCallback = false;
    for (int i = 0; i < 3; ++i)
        if (sliders[i])
            sliders[i]->SetValue(
                FoldIntoRange(angles[i], sliders[i]->minValue, sliders[i]->maxValue));
    _sliderCallback = true;
}

void DebugTool::LateUpdate() {
    GameObject* screen = cameraSettingsScreen.Get();
    // The whole hierarchy is tested, so a screen left on under a hidden parent is not refreshed.
    // An edit in progress also stops the refresh, which would otherwise overwrite the half-typed
    // text.
    if (!screen || !screen->ActiveInHierarchy() || _selected) return;
    CustomCamera* rig = CustomCamera::instance();
    Transform* cam = CameraTransform();
    if (!rig || !cam) return;
    const Vector3 p = rig->transform().Position();
    const Vector3 e = cam->EulerAngles();
    InputField* posFields[3] = {xPosInputfield.Get(), yPosInputfield.Get(), zPosInputfield.Get()};
    InputField* rotFields[3] = {xRotInputfield.Get(), yRotInputfield.Get(), zRotInputfield.Get()};
    Slider* posSliders[3] = {xPosSlider.Get(), yPosSlider.Get(), zPosSlider.Get()};
    const float pos[3] = {p.x, p.y, p.z};
    const float rot[3] = {e.x, e.y, e.z};
    // Keeps the copied position from coming back through ChangeCameraPosWithSlider as if the user
    // had dragged a slider.
    _sliderCallback = false;
    for (int i = 0; i < 3; ++i) {
        // Set without notification, so showing a value does not count as an edit.
        if (posFields[i]) posFields[i]->SetTextWithoutNotify(FormatNumber(pos[i]));
        if (posSliders[i]) posSliders[i]->SetValue(pos[i]);
        if (rotFields[i]) rotFields[i]->SetTextWithoutNotify(FormatNumber(rot[i]));
    }
    _sliderCallback = true;
}

// Hides the main menu alone; the other settings screens were hidden by OnDebugBtn when the console
// opened.
void DebugTool::ShowOnly(GameObject* screen) {
    Show(mainMenuScreen, false);
    if (screen) screen->SetActive(true);
}

void DebugTool::OnDebugBtn() {
    ++_timePressed;
    // A press while the console is open changes nothing but the count, so the screen in use stays.
    if (_timePressed < 1 || Shown(debugConsole)) return;
    active = true;
    // The screens are reset before the console is shown, so it opens on the main menu whatever was
    // left on last time.
    Show(mainMenuScreen, true);
    Show(levelSettingsScreen, false);
    Show(colorSettingsScreen, false);
    Show(cameraSettingsScreen, false);
    Show(debugConsole, true);
}

// Hides the panel only: a green background stays on, and the screen last used stays marked active
// until OnDebugBtn resets it.
void DebugTool::OnCloseDebugConsoleBtn() {
    Show(debugConsole, false);
}

void DebugTool::OnLevelSettingsBtn() {
    ShowOnly(levelSettingsScreen.Get());
}

void DebugTool::OnColorSettingsBtn() {
    ShowOnly(colorSettingsScreen.Get());
}

void DebugTool::OnCameraSettingsBtn() {
    ShowOnly(cameraSettingsScreen.Get());
}

void DebugTool::OnSelectLevelBtn() {
    InputField* field = levelInputField.Get();
    int level = 0;
    // A missing field takes the same path as bad text, with an empty string in the warning.
    if (!field || !ParseInteger(field->text, level)) {
        Log::Warning("DebugTool: the level '" + (field ? field->text : std::string()) +
                     "' is not a whole number");
        return;
    }
    if (LevelManager* lm = LevelManager::instance()) lm->ChangeLevel(level);
}

void DebugTool::OnMaxCoinBtn() {
    LevelManager* lm = LevelManager::instance();
    if (!lm) return;
    // A wallet near the largest number takes what still fits instead of wrapping round.
    const int room = INT_MAX - std::max(0, lm->coins);
    // With 2147000000 coins the room is 483647, so that is added instead of 9999999. Counting a
    // negative wallet as 0 keeps the subtraction itself from overflowing.
    lm->AddCoins(std::min(kMaxCoins, room));
}

void DebugTool::OnRatingPopupBtn() {
    if (UIManager* ui = UIManager::instance()) ui->ShowRatingPopup();
}

void DebugTool::ShowSquareCrossPromo() {
    GameServices::ShowCrossPromoSquare();
}

void DebugTool::TestMediation() {
    GameServices::ShowAdTestSuite();
}

void DebugTool::OnBtnGreenScreen() {
    CustomCamera* rig = CustomCamera::instance();
    if (!_greenScreen) {
        _greenScreen = true;
        if (_usingFog) RenderSettings::SetFog(false);
        // The colour must be saved before the change to green, or switching off would restore
        // green.
        if (rig)
            if (Camera* cam = rig->mainCam.Get()) _previousColor = cam->backgroundColor;
        if (rig) rig->ChangeBackgroundColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
        return;
    }
    _greenScreen = false;
    if (_usingFog) RenderSettings::SetFog(true);
    if (rig) rig->ChangeBackgroundColor(_previousColor);
}

// From here until OnDeselect, LateUpdate leaves all the camera fields and sliders alone, not just
// the selected one.
void DebugTool::OnSelect() {
    _selected = true;
}

void DebugTool::OnDeselect() {
    _selected = false;
}

void DebugTool::ChangeCameraPos() {
    Vector3 p;
    CustomCamera* rig = CustomCamera::instance();
    // One unreadable field cancels the whole move, before any slider or transform is touched.
    if (!rig || !ReadFields(xPosInputfield, yPosInputfield, zPosInputfield, p)) return;
    // The sliders follow the typed values silently; the rig is then moved once, from the typed
    // numbers rather than from what the sliders hold.
    _sliderCallback = false;
    Slider* sliders[3] = {xPosSlider.Get(), yPosSlider.Get(), zPosSlider.Get()};
    const float v[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i)
        if (sliders[i]) sliders[i]->SetValue(v[i]);
    _sliderCallback = true;
    rig->transform().SetPosition(p);
    rig->UpdateCam();
}

void DebugTool::ChangeCameraPosWithSlider() {
    // False while this class sets the sliders itself; only changes from outside go on to move the
    // rig.
    if (!_sliderCallback) return;
    Vector3 p;
    CustomCamera* rig = CustomCamera::instance();
    if (!rig || !ReadSliders(xPosSlider, yPosSlider, zPosSlider, p)) return;
    rig->transform().SetPosition(p);
    // Comes last, when the new position is already in place.
    rig->UpdateCam();
}

void DebugTool::ChangeCameraRotation() {
    Vector3 r;
    CustomCamera* rig = CustomCamera::instance();
    Transform* cam = CameraTransform();
    if (!rig || !cam || !ReadFields(xRotInputfield, yRotInputfield, zRotInputfield, r)) return;
    // Only the sliders get folded angles. The camera takes the typed ones, which is the same
    // rotation: 350 typed may show as -10 on a slider.
    _sliderCallback = false;
    Slider* sliders[3] = {xRotSlider.Get(), yRotSlider.Get(), zRotSlider.Get()};
    const float v[3] = {r.x, r.y, r.z};
    for (int i = 0; i < 3; ++i)
        if (sliders[i])
            sliders[i]->SetValue(FoldIntoRange(v[i], sliders[i]->minValue, sliders[i]->maxValue));
    _sliderCallback = true;
    cam->SetRotation(Quaternion::Euler(r));
    rig->UpdateCam();
}

void DebugTool::ChangeCameraRotationWithSlider() {
    if (!_sliderCallback) return;
    Vector3 r;
    CustomCamera* rig = CustomCamera::instance();
    Transform* cam = CameraTransform();
    if (!rig || !cam || !ReadSliders(xRotSlider, yRotSlider, zRotSlider, r)) return;
    // Sets all three angles at once from the sliders, so moving one also reapplies the other two.
    cam->SetRotation(Quaternion::Euler(r));
    rig->UpdateCam();
}

void DebugTool::SetCameraControlsInteractable(bool on) {
    // The lists hold pointers to the members, so the references are not copied.
    for (const Ref<InputField>* f : {&xPosInputfield, &yPosInputfield, &zPosInputfield,
                                     &xRotInputfield, &yRotInputfield, &zRotInputfield})
        if (InputField* field = f->Get()) {
            field->interactable = on;
            // Ends an edit still open when play starts, as disabling alone need not close it.
            if (!on) field->DeactivateInputField();
        }
    for (const Ref<Slider>* s :
         {&xPosSlider, &yPosSlider, &zPosSlider, &xRotSlider, &yRotSlider, &zRotSlider})
        if (Slider* slider = s->Get()) slider->interactable = on;
}

// Undoes Play, making the camera controls usable again on each return to the title.
void DebugTool::Title() {
    SetCameraControlsInteractable(true);
}

void DebugTool::Play() {
    SetCameraControlsInteractable(false);
}
