/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and the handle. Pointer
 * input runs from SetFromPointer through SetNormalizedValue to SetValue, so it is clamped and
 * notified just like a call from code. LateUpdate places the visuals again, which is how direct
 * writes to the fields become visible.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_METHODS(Slider, [](MethodTable<Slider>& m) {
    m.Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
})

RUBBLE_REGISTER_COMPONENT(Slider, Selectable, [](TypeInfo& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
})

namespace {

// The constant exists for the side effect of its initialiser. The names stand in the order of the
// enumerators and must be kept so.
[[maybe_unused]] const bool kDirectionNames = EnumRegistry::RegisterSequential<SliderDirection>(
    {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});

}  // namespace

float Slider::Clamped(float v) const {
    // std::clamp needs its lower bound first, so a range with minValue above maxValue is put in
    // order here.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    // The comparison uses the clamped old value: a raw 5 in a range of 0 to 1 already counts as 1,
    // so SetValue(1) raises nothing. The visuals are updated before the event, so listeners find
    // them in place.
    float before = Value();
    value = Clamped(v);
    UpdateVisuals();
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, Value());
}

void Slider::SetNormalizedValue(float t) {
    // Runs from minValue to maxValue even when they are reversed: 10 to 0 at t = 0.25 gives 7.5.
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

// The value is shown through anchors, so it follows the parent's size without recomputing. At t =
// 0.3 a LeftToRight fill spans 0 to 0.3 with the handle at 0.3; RightToLeft spans 0.7 to 1 with
// the handle at 0.7. Anchors on the other axis keep their values.
void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                               : 1;
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
        setAxis(mn, reverse ? 1.0f - t : 0.0f);
        setAxis(mx, reverse ? 1.0f : t);
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
        float at = reverse ? 1.0f - t : t;
        setAxis(mn, at);
        setAxis(mx, at);
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base class records the press first; the value then jumps to the pointer without waiting
    // for a drag.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // Without the threshold, small movements adjust the value too.
    e.useDragThreshold = false;
}

void Slider::Start() {
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::SetFromPointer(Vector2 pixel) {
    // The track is the fill's parent (the fill area) when there is one.
    RectTransform* track = nullptr;
    // The fill itself changes size with the value, so measuring against it would feed the result
    // back into the input; its parent does not change with the value.
    if (RectTransform* fill = fillRect.Get()) track = fill->ParentRect();
    if (!track) track = gameObject().GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local = track->ScreenToLocal(pixel);
    Rect r = track->LocalRect();
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float t = horizontal ? Mathf::InverseLerp(r.xMin(), r.xMax(), local.x)
                         : Mathf::InverseLerp(r.yMin(), r.yMax(), local.y);
    // The reversed directions count from the far end: a pointer a quarter of the way from the left
    // gives 0.75 with RightToLeft.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1.0f - t;
    SetNormalizedValue(t);
}
