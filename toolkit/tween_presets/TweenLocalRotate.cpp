/*
 * Rotates an object relative to its parent using Euler angles: the base Play may first jump
 * through SetToStartValue, then runs the tween from CreateTween.
 */
#include "toolkit/tween_presets/TweenLocalRotate.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenLocalRotate, TweenAnimation, [](TypeInfo& t) {
    t.Field("startRotation", &TweenLocalRotate::startRotation)
        .Field("endRotation", &TweenLocalRotate::endRotation)
        .Field("rotateMode", &TweenLocalRotate::rotateMode);
})

TweenHandle TweenLocalRotate::CreateTween(bool forward) {
    const Vector3& to = forward ? endRotation : startRotation;
    // The rotate mode affects only the tween; the jump in SetToStartValue writes the angles
    // without it.
    return TransformTween::LocalRotate(transform(), to, duration, rotateMode);
}

void TweenLocalRotate::SetToStartValue(bool forward) {
    const Vector3& v = forward ? startRotation : endRotation;
    transform().SetLocalEulerAngles(v);
}

}  // namespace PellmarkTools::TweenAnimations
