/*
 * Routes pointer clicks and scripted presses through Press, so both meet the same test: active,
 * enabled and interactable, or onClick stays silent.
 */
#include "engine/ui/Button.h"

#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(Button, Selectable,
                          [](TypeInfo& t) { t.Field("onClick", &Button::onClick); })

RUBBLE_REGISTER_METHODS(Button, [](MethodTable<Button>& m) { m.Method("Press", &Button::Press); })

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}
