#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/flow/GameSingleton.h"

class EventTrigger;
class Joystick;
struct PointerEventData;

// Turns touches into aiming and throwing. On the full-screen touch surface a horizontal drag
// turns the aiming rig (the scene is dragged: 750 degrees per screen width) and a touch
// released without dragging throws; the first such tap on the title screen also starts play.
// The virtual joystick's horizontal deflection sets the aim directly. While the tutorial
// runs, its drag and tap steps are advanced from here.
class InputManager : public GameSingleton<InputManager> {
    RUBBLE_COMPONENT(InputManager)

public:
    // The scene's fixed virtual joystick.
    Ref<Joystick> joystick;
    // The full-screen touch area whose pointer-down, drag and pointer-up events drive OnTap,
    // OnDrag and OnRelease (touches on the joystick never reach it: it sits above).
    Ref<EventTrigger> touchSurface;

    // Touch-surface handlers: touch down, each drag event, touch up.
    void OnTap();
    void OnDrag();
    void OnRelease();
    // Joystick handlers.
    void OnJoystickTap();
    void OnJoystickDrag();
    void OnJoystickRelease();
    // Game reset: the joystick is centred.
    void Reset();

    // The position of the touch on the surface at its last event, screen pixels.
    Vector2 touchPosition() const { return _touchPosition; }
    // Records the touch position (the surface's events do it before each handler).
    void SetTouchPosition(Vector2 pScreenPixel) { _touchPosition = pScreenPixel; }
    bool dragging() const { return _dragging; }
    float horizontalTapPosition() const { return _horizontalTapPosition; }

protected:
    void Awake() override;
    void Start() override;

private:
    void OnSurfaceDown(const PointerEventData& pEventData);
    void OnSurfaceDrag(const PointerEventData& pEventData);
    void OnSurfaceUp(const PointerEventData& pEventData);
    // Viewport x (0 left, 1 right) of the current touch position.
    float ViewportX() const;

    float _horizontalTapPosition = 0.0f;
    bool _dragging = false;
    Vector2 _touchPosition;
};
