#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"

enum class AxisOptions { Both, Horizontal, Vertical };

// A fixed on-screen joystick: a background circle and a handle that follows the pointer
// within it. The input is the pointer's offset from the background's centre over half the
// background's size (in screen pixels through the canvas scale), limited to length 1, with
// a dead zone and optional single-axis use; the handle sits at input × half size × handle
// range. Snapping turns each axis into -1, 0 or 1. onDrag fires on every placement (also on
// the press, before onTap); onRelease on the pointer-up, which leaves input and handle as
// they are.
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler {
    RUBBLE_COMPONENT(Joystick)

public:
    // How far the handle travels, in half background sizes.
    float handleRange = 1.0f;
    // Input lengths up to this read as no input.
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    // The background rectangle (default: this object's).
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    Event<> onTap;
    Event<> onDrag;
    Event<> onRelease;

    // The raw input in [-1, 1] on each axis.
    Vector2 Input() const { return _input; }
    // The input's x, snapped when snapX is set.
    float Horizontal() const;
    // The input's y, snapped when snapY is set.
    float Vertical() const;
    // (Horizontal, Vertical).
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // Sets the input's x (y unchanged) and moves the handle to match.
    void SetInput(float x);
    // Centres the input and the handle.
    void Reset();
    // The drag handling for a pointer at a screen pixel: input, handle, onDrag.
    void HandlePointer(Vector2 pixel);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    RectTransform* Background() const;
    float Snap(float value, bool horizontalAxis) const;
    void PlaceHandle();

    Vector2 _input;
};
