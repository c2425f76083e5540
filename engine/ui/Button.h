#pragma once

#include "engine/core/SceneEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

// A pressable control: onClick runs when a press is released over the same button without
// having dragged, while the button is interactable.
class Button : public Selectable, public IPointerClickHandler {
    RUBBLE_COMPONENT(Button)

public:
    // Raised on a click; scene files bind calls to it ("onClick"), code subscribes.
    SceneEvent<> onClick;

    // Presses the button as a click would (scripted runs): onClick runs when interactable.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};
