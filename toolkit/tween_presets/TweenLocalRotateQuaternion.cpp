/*
 * Rotates an object relative to its parent using quaternions, so no Euler angles or rotate mode
 * are involved. The base Play combines the jump and the tween.
 */
#include "toolkit/tween_presets/TweenLocalRotateQuaternion.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenLocalRotateQuaternion, TweenAnimation, [](TypeInfo& t) {
    t.Field("startRotation", &TweenLocalRotateQuaternion::startRotation)
        .Field("endRotation", &TweenLocalRotateQuaternion::endRotation);
})

TweenHandle TweenLocalRotateQuaternion::CreateTween(bool forward) {
    const Quaternion& to = forward ? endRotation : startRotation;
    return TransformTween::LocalRotateQuaternion(transform(), to, duration);
}

void TweenLocalRotateQuaternion::SetToStartValue(bool forward) {
    // The end opposite to CreateTween's target, so a forward play jumps to startRotation and then
    // turns towards endRotation.
    const Quaternion& v = forward ? startRotation : endRotation;
    transform().SetLocalRotation(v);
}

}  // namespace PellmarkTools::TweenAnimations
