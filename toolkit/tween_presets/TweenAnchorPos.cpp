/*
 * Supplies the anchored-position steps of a preset: the base Play calls SetToStartValue for the
 * jump, then CreateTween for the motion, and both reach the rectangle through Target().
 */
#include "toolkit/tween_presets/TweenAnchorPos.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/UITween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenAnchorPos, TweenAnimation, [](TypeInfo& t) {
    t.Field("startPosition", &TweenAnchorPos::startPosition)
        .Field("endPosition", &TweenAnchorPos::endPosition);
})

RectTransform* TweenAnchorPos::Target() {
    // The lookup repeats while the reference is empty, so a rectangle added later is still found.
    if (!targetRect.Get()) targetRect = gameObject().GetComponent<RectTransform>();
    return targetRect.Get();
}

TweenHandle TweenAnchorPos::CreateTween(bool forward) {
    RectTransform* rect = Target();
    if (!rect) return {};
    return UITween::AnchorPos(*rect, forward ? endPosition : startPosition, duration);
}

void TweenAnchorPos::SetToStartValue(bool forward) {
    if (RectTransform* rect = Target())
        rect->anchoredPosition = forward ? startPosition : endPosition;
}

}  // namespace PellmarkTools::TweenAnimations
