/*
 * Hands out the two components that transitions animate, caching each one found; when the object
 * has no such component the result is null and the next call looks again.
 */
#include "toolkit/menus/Body.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace PellmarkTools::Menus {

RUBBLE_REGISTER_COMPONENT(Body, Component, [](TypeInfo& t) {
    t.Field("layoutRect", &Body::layoutRect).Field("opacityGroup", &Body::opacityGroup);
})

RectTransform* Body::LayoutRect() {
    if (!layoutRect.Get()) layoutRect = gameObject().GetComponent<RectTransform>();
    return layoutRect.Get();
}

CanvasGroup* Body::OpacityGroup() {
    if (!opacityGroup.Get()) opacityGroup = gameObject().GetComponent<CanvasGroup>();
    return opacityGroup.Get();
}

}  // namespace PellmarkTools::Menus
