/*
 * Converts a pointer's screen position into a two-axis input and moves a handle graphic to show
 * it. Press and drag both run HandlePointer, which replaces _input; Horizontal and Vertical snap
 * only when read, so the stored value stays analogue. Start sets the pivots and anchors that the
 * centre-based arithmetic relies on.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/PortableMath.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Canvas.h"

RUBBLE_REGISTER_COMPONENT(Joystick, Component, [](TypeInfo& t) {
    t.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
})

namespace {

[[maybe_unused]] const bool kAxisNames =
    EnumRegistry::RegisterSequential<AxisOptions>({"Both", "Horizontal", "Vertical"});

}  // namespace

float Joystick::Horizontal() const {
    return snapX ? Snap(_input.x, true) : _input.x;
}

float Joystick::Vertical() const {
    return snapY ? Snap(_input.y, false) : _input.y;
}

float Joystick::Snap(float value, bool horizontalAxis) const {
    // Zero has to leave first, as the sign tests below would turn it into -1.
    if (value == 0.0f) return 0.0f;
    if (axisOptions != AxisOptions::Both) return value > 0.0f ? 1.0f : -1.0f;
    // With both axes live, an input mostly along the other axis snaps this one to 0.
    float angle =
        PortableMath::Acos(std::clamp(Vector2::Dot(_input.Normalized(), {0, 1}), -1.0f, 1.0f)) *
        Mathf::Rad2Deg;
    // The angle is measured from straight up, 0 to 180 on either side. Input (0.3, 0.9) lies about
    // 18 degrees off, so x snaps to 0 and y to 1; at 45 degrees both axes snap to a full step.
    if (horizontalAxis)
        return angle < 22.5f || angle > 157.5f ? 0.0f : (value > 0.0f ? 1.0f : -1.0f);
    return angle > 67.5f && angle < 112.5f ? 0.0f : (value > 0.0f ? 1.0f : -1.0f);
}

// Takes x as given, without limit, dead zone or axis filter, and does not raise onDrag.
void Joystick::SetInput(float x) {
    _input.x = x;
    PlaceHandle();
}

void Joystick::Reset() {
    _input = {};
    if (RectTransform* h = handle.Get()) h->anchoredPosition = {};
}

void Joystick::HandlePointer(Vector2 pixel) {
    RectTransform* bg = Background();
    if (!bg) return;
    Vector2 radius = bg->Size() * 0.5f;
    float scale = bg->ScaleFactor();
    // The pivot is the centre because Start sets it to the middle.
    Vector2 centre = bg->ScreenPivot();
    Vector2 offset = pixel - centre;
    // Half the size is in canvas units and the offset in pixels, hence the scale: a background 200
    // wide at scale 2 with the pointer 100 pixels to the right gives 0.5. A side of zero size
    // gives 0 instead of a division by zero.
    Vector2 in{radius.x > 0.0f ? offset.x / (radius.x * scale) : 0.0f,
               radius.y > 0.0f ? offset.y / (radius.y * scale) : 0.0f};
    // The unused axis is dropped before the length is taken, so movement along it counts neither
    // for the dead zone nor for the limit.
    if (axisOptions == AxisOptions::Horizontal) in.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) in.x = 0.0f;
    float length = in.Magnitude();
    if (length > deadZone) {
        if (length > 1.0f) in = in / length;
    } else {
        in = {};
    }
    _input = in;
    // The handle is placed in canvas units, so the screen scale is left out here.
    if (RectTransform* h = handle.Get())
        h->anchoredPosition = Vector2::Scale(_input, radius) * handleRange;
    onDrag.Invoke();
}

void Joystick::OnPointerDown(PointerEventData& e) {
    HandlePointer(e.position);
    onTap.Invoke();
}

void Joystick::OnDrag(PointerEventData& e) {
    HandlePointer(e.position);
}

void Joystick::OnPointerUp(PointerEventData&) {
    onRelease.Invoke();
}

void Joystick::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Joystick::Start() {
    // A negative range would move the handle against the pointer.
    handleRange = std::fabs(handleRange);
    deadZone = std::fabs(deadZone);
    if (RectTransform* bg = Background()) bg->pivot = {0.5f, 0.5f};
    if (RectTransform* h = handle.Get()) {
        // With anchors and pivot in the middle, an anchored position of zero is the centre of the
        // parent rectangle, as Reset expects.
        h->anchorMin = {0.5f, 0.5f};
        h->anchorMax = {0.5f, 0.5f};
        h->pivot = {0.5f, 0.5f};
        h->anchoredPosition = {};
    }
    if (!gameObject().GetComponentInParent<Canvas>())
        Log::Error("The Joystick is not placed inside a canvas");
}

// Can still be null when neither the reference nor this object supplies a rectangle, so callers
// check.
RectTransform* Joystick::Background() const {
    if (RectTransform* bg = background.Get()) return bg;
    return gameObject().GetComponent<RectTransform>();
}

void Joystick::PlaceHandle() {
    RectTransform* bg = Background();
    RectTransform* h = handle.Get();
    if (!bg || !h) return;
    Vector2 radius = bg->Size() * 0.5f;
    h->anchoredPosition = {radius.x * _input.x * handleRange, radius.y * _input.y * handleRange};
}
