/*
 * Builds rotation tweens from Euler angles for the base Play, passing the duration and rotate mode
 * on to TransformTween.
 */
#include "toolkit/tween_presets/TweenRotate.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenRotate, TweenAnimation, [](TypeInfo& t) {
    t.Field("startRotation", &TweenRotate::startRotation)
        .Field("endRotation", &TweenRotate::endRotation)
        .Field("rotateMode", &TweenRotate::rotateMode);
})

TweenHandle TweenRotate::CreateTween(bool forward) {
    // With a start of (0, 0, 0) and an end of (0, 90, 0), forward heads for 90 degrees about y and
    // backward for 0.
    const Vector3& to = forward ? endRotation : startRotation;
    return TransformTween::Rotate(transform(), to, duration, rotateMode);
}

void TweenRotate::SetToStartValue(bool forward) {
    const Vector3& v = forward ? startRotation : endRotation;
    transform().SetLocalEulerAngles(v);
}

}  // namespace PellmarkTools::TweenAnimations
