/*
 * Follows one pointer's press and shows the resulting state as a tint and a scale. The pointer
 * handlers and OnDisable change _pressed and then call RefreshVisuals; LateUpdate repeats that
 * call, so a change to the flag, the colours or a group above shows without any notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

RUBBLE_REGISTER_COMPONENT(Selectable, Component, [](TypeInfo& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("pressedScale", &Selectable::pressedScale);
})

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    _pressed = true;
    _pressPointer = e.pointerId;
    RefreshVisuals();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Only the pointer that made the latest accepted press can end it; a second finger lifting
    // elsewhere is ignored. -1 stands for no pointer.
    if (e.pointerId != _pressPointer) return;
    _pressed = false;
    _pressPointer = -1;
    RefreshVisuals();
}

void Selectable::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Selectable::LateUpdate() {
    RefreshVisuals();
}

void Selectable::OnDisable() {
    _pressed = false;
    _pressPointer = -1;
    RefreshVisuals();
}

void Selectable::RefreshVisuals() {
    bool on = IsInteractable();
    // Losing interactability ends the press for good: turning it back on with the pointer still
    // down does not bring the pressed look back.
    if (!on) _pressed = false;
    if (Graphic* g = ResolvedTarget())
        g->SetTint(!on ? disabledColor : _pressed ? pressedColor : normalColor);
    if (auto* rt = gameObject().GetComponent<RectTransform>())
        rt->SetPressScale(_pressed ? pressedScale : 1.0f);
}

Graphic* Selectable::ResolvedTarget() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return _tintOwnGraphic ? gameObject().GetComponent<Graphic>() : nullptr;
}
