/*
 * Slides an object along its local y axis; the base Play decides whether the jump precedes the
 * tween.
 */
#include "toolkit/tween_presets/TweenLocalMoveY.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenLocalMoveY, TweenAnimation, [](TypeInfo& t) {
    t.Field("startY", &TweenLocalMoveY::startY).Field("endY", &TweenLocalMoveY::endY);
})

TweenHandle TweenLocalMoveY::CreateTween(bool forward) {
    const float& to = forward ? endY : startY;
    return TransformTween::LocalMoveY(transform(), to, duration);
}

void TweenLocalMoveY::SetToStartValue(bool forward) {
    const float& v = forward ? startY : endY;
    // Starts from the current position because the setter takes all three coordinates: with startY
    // 5, a forward jump turns (1, 2, 3) into (1, 5, 3).
    Vector3 p = transform().LocalPosition();
    p.y = v;
    transform().SetLocalPosition(p);
}

}  // namespace PellmarkTools::TweenAnimations
