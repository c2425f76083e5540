/*
 * Registers the fields shared by drawing elements and makes sure their object has a RectTransform.
 * That is looked up on each call, so no pointer is kept.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"

RUBBLE_REGISTER_ABSTRACT_COMPONENT(Graphic, Component, [](TypeInfo& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
})

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

void Graphic::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}
