#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

// Base of the controls a pointer operates (buttons, sliders): the interactable flag (combined
// with the opacity groups above), and the press feedback: the target graphic tinted with
// pressedColor (disabledColor while not interactable) and the element scaled by pressedScale
// about its pivot while held.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    RUBBLE_COMPONENT(Selectable)

public:
    bool interactable = true;
    // The graphic that shows the state (buttons default to the first graphic on their object).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor = Color(0.85f, 0.85f, 0.85f, 1.0f);
    Color disabledColor = Color(0.7f, 0.7f, 0.7f, 0.6f);
    // Scale of the element while pressed (1: no change).
    float pressedScale = 0.94f;

    // True when the flag is set and every opacity group above allows interaction.
    bool IsInteractable() const;
    // True while a pointer that went down on it is held.
    bool IsPressed() const { return _pressed; }
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    // Applies the tint and scale of the current state at once.
    void RefreshVisuals();
    Graphic* ResolvedTarget() const;

    // Whether an unset targetGraphic falls back to the object's own graphic.
    bool _tintOwnGraphic = true;

private:
    bool _pressed = false;
    int _pressPointer = -1;
};
