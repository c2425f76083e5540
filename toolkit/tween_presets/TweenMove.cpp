/*
 * Moves an object in world space: the jump writes the position directly, and the tween heads for
 * the opposite end.
 */
#include "toolkit/tween_presets/TweenMove.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenMove, TweenAnimation, [](TypeInfo& t) {
    t.Field("startPosition", &TweenMove::startPosition)
        .Field("endPosition", &TweenMove::endPosition);
})

TweenHandle TweenMove::CreateTween(bool forward) {
    const Vector3& to = forward ? endPosition : startPosition;
    return TransformTween::Move(transform(), to, duration);
}

void TweenMove::SetToStartValue(bool forward) {
    // Going backward this is endPosition, the place from which the tween returns to startPosition.
    const Vector3& v = forward ? startPosition : endPosition;
    transform().SetPosition(v);
}

}  // namespace PellmarkTools::TweenAnimations
