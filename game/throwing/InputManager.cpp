/*
 * Translates surface and joystick events into calls on the Player. Surface events store the touch
 * position first and then run the tap, drag or release handler, which reads it back directly or
 * through ViewportX. A drag sets _dragging, and the release that follows clears it and ends there,
 * so one touch either aims or throws. Joystick events bypass this state and pass on the stick's
 * deflection as an absolute aim.
 */
#include "game/throwing/InputManager.h"

#include "engine/core/TypeInfo.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerEventData.h"
#include "game/flow/GameManager.h"
#include "game/screens/Tutorial.h"
#include "game/throwing/CustomCamera.h"
#include "game/throwing/Player.h"

RUBBLE_REGISTER_COMPONENT(InputManager, Component, [](TypeInfo& t) {
    t.Field("joystick", &InputManager::joystick).Field("touchSurface", &InputManager::touchSurface);
})

void InputManager::OnTap() {
    // Starting point for the first drag step of this touch.
    _horizontalTapPosition = ViewportX();
}

void InputManager::OnDrag() {
    _dragging = true;
    const float x = ViewportX();
    // The sign is flipped so that the scene follows the finger: moving from 0.50 to 0.54 passes
    // -0.04, which SetRotation turns into -30 degrees.
    if (Player* player = Player::instance()) player->SetRotation(-(x - _horizontalTapPosition));
    // The reference moves along with the finger, so the next event passes just the step since this
    // one and not the whole drag again.
    _horizontalTapPosition = x;
    Tutorial* tuto = Tutorial::instance();
    if (tuto && tuto->tuto() && tuto->tutoStep() == 0) tuto->TutoNextStep();
}

void InputManager::OnRelease() {
    if (_dragging) {
        // A touch that dragged never throws.
        _dragging = false;
        return;
    }
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    // The state is read again after Play, so a tap on the title goes on to throw only if play has
    // really begun by then.
    if (gm->state == GameState::Title) gm->Play();
    if (gm->state != GameState::InGame) return;
    if (Player* player = Player::instance()) player->Shoot();
    Tutorial* tuto = Tutorial::instance();
    if (tuto && tuto->tuto() && tuto->tutoStep() == 1) tuto->TutoNextStep();
}

void InputManager::OnJoystickTap() {
    Player* player = Player::instance();
    Joystick* stick = joystick.Get();
    // The deflection is an absolute aim, not a step, so tap and drag can share this handler and
    // repeated events do not add up.
    if (player && stick) player->SetJoystickRotation(stick->Horizontal());
}

void InputManager::OnJoystickDrag() {
    OnJoystickTap();
}

void InputManager::OnJoystickRelease() {
    // The knob springs back to the centre; the aim stays where the joystick left it (the
    // player keeps the angle it was last given).
    if (Joystick* stick = joystick.Get()) stick->Reset();
}

void InputManager::Reset() {
    if (Joystick* stick = joystick.Get()) stick->Reset();
}

void InputManager::Awake() {
    if (Joystick* stick = joystick.Get()) {
        stick->onTap.Subscribe(this, &InputManager::OnJoystickTap);
        stick->onDrag.Subscribe(this, &InputManager::OnJoystickDrag);
        stick->onRelease.Subscribe(this, &InputManager::OnJoystickRelease);
    }
    if (EventTrigger* surface = touchSurface.Get()) {
        surface->onPointerDown.Subscribe(this, &InputManager::OnSurfaceDown);
        surface->onDrag.Subscribe(this, &InputManager::OnSurfaceDrag);
        surface->onPointerUp.Subscribe(this, &InputManager::OnSurfaceUp);
    }
    InitSingleton();
}

void InputManager::Start() {
    // The game manager runs its creation step after the other managers, so the reset
    // subscription waits for the scene start.
    if (instance() != this) return;
    if (GameManager* gm = GameManager::instance())
        gm->onReset.Subscribe(this, &InputManager::Reset);
}

void InputManager::OnSurfaceDown(const PointerEventData& pEventData) {
    _touchPosition = pEventData.position;
    OnTap();
}

void InputManager::OnSurfaceDrag(const PointerEventData& pEventData) {
    _touchPosition = pEventData.position;
    OnDrag();
}

void InputManager::OnSurfaceUp(const PointerEventData& pEventData) {
    // The throw takes its target from touchPosition, so the point of release counts, not the point
    // of touch down.
    _touchPosition = pEventData.position;
    OnRelease();
}

float InputManager::ViewportX() const {
    // The rig's camera is preferred, then the main camera. With neither, x is the plain fraction
    // of the screen width: pixel 270 of 1080 gives 0.25, and a width of 0 gives 0 instead of a
    // division by zero.
    Camera* cam = nullptr;
    if (CustomCamera* rig = CustomCamera::instance()) cam = rig->mainCam.Get();
    if (!cam) cam = Camera::Main();
    if (cam) return cam->ScreenToViewportPoint({_touchPosition.x, _touchPosition.y, 0.0f}).x;
    const float width = static_cast<float>(Screen::Width());
    return width > 0.0f ? _touchPosition.x / width : 0.0f;
}
