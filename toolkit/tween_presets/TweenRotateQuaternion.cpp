/*
 * Builds rotation tweens from quaternions for the base Play, which adds the easing and loops after
 * CreateTween returns.
 */
#include "toolkit/tween_presets/TweenRotateQuaternion.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenRotateQuaternion, TweenAnimation, [](TypeInfo& t) {
    t.Field("startRotation", &TweenRotateQuaternion::startRotation)
        .Field("endRotation", &TweenRotateQuaternion::endRotation);
})

TweenHandle TweenRotateQuaternion::CreateTween(bool forward) {
    // Direction alone selects the target: endRotation going forward, startRotation going backward.
    // The tween is given no start value here.
    const Quaternion& to = forward ? endRotation : startRotation;
    return TransformTween::RotateQuaternion(transform(), to, duration);
}

void TweenRotateQuaternion::SetToStartValue(bool forward) {
    const Quaternion& v = forward ? startRotation : endRotation;
    transform().SetLocalRotation(v);
}

}  // namespace PellmarkTools::TweenAnimations
