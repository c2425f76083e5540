/*
 * Moves an object relative to its parent: SetToStartValue writes the local position at once, and
 * CreateTween builds the tween to the other end.
 */
#include "toolkit/tween_presets/TweenLocalMove.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenLocalMove, TweenAnimation, [](TypeInfo& t) {
    t.Field("startPosition", &TweenLocalMove::startPosition)
        .Field("endPosition", &TweenLocalMove::endPosition);
})

TweenHandle TweenLocalMove::CreateTween(bool forward) {
    // Only the destination is chosen; Play has already made any jump to the opposite end.
    const Vector3& to = forward ? endPosition : startPosition;
    return TransformTween::LocalMove(transform(), to, duration);
}

void TweenLocalMove::SetToStartValue(bool forward) {
    const Vector3& v = forward ? startPosition : endPosition;
    transform().SetLocalPosition(v);
}

}  // namespace PellmarkTools::TweenAnimations
