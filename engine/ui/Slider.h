#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue shown as a fill (fillRect is stretched from its
// parent's start to the value's place) and optionally a handle at that place. While
// interactable, pressing and dragging sets the value from the pointer's place along the
// fill's parent rectangle (or the slider's own). Writing `value` directly shows on the next
// frame without notifying; SetValue clamps, shows at once and raises onValueChanged.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    RUBBLE_COMPONENT(Slider)

public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Raised with the new value; scene files bind calls to it ("onValueChanged").
    SceneEvent<float> onValueChanged;

    // A slider does not shrink when pressed (the pointer's place along it sets the value), and
    // tints only a targetGraphic that is set (a gauge's track keeps its colour).
    Slider() {
        pressedScale = 1.0f;
        _tintOwnGraphic = false;
    }

    // The value clamped to the range (rounded with wholeNumbers).
    float Value() const { return Clamped(value); }
    // Sets the value (clamped); raises onValueChanged when it changed.
    void SetValue(float v);
    // Sets the value (clamped) without raising onValueChanged.
    void SetValueWithoutNotify(float v);
    // The value's place in the range, 0 to 1.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    // Places the fill and the handle for the current value.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float Clamped(float v) const;
    void SetFromPointer(Vector2 pixel);
};
