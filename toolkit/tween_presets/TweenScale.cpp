/*
 * Resizes an object through its local scale, either at once or as a tween that the base Play eases
 * and loops.
 */
#include "toolkit/tween_presets/TweenScale.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenScale, TweenAnimation, [](TypeInfo& t) {
    t.Field("startScale", &TweenScale::startScale).Field("endScale", &TweenScale::endScale);
})

TweenHandle TweenScale::CreateTween(bool forward) {
    const Vector3& to = forward ? endScale : startScale;
    return TransformTween::Scale(transform(), to, duration);
}

void TweenScale::SetToStartValue(bool forward) {
    // Forward begins at startScale, so scales of 1 and 2 give a jump to 1 before growth to 2.
    const Vector3& v = forward ? startScale : endScale;
    transform().SetLocalScale(v);
}

}  // namespace PellmarkTools::TweenAnimations
