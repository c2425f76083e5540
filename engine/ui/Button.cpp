#include "engine/ui/Button.h"

#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(Button, Selectable, [](TypeInfo&) {})

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}
