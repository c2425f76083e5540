/*
 * Slides an object along its local x axis, by a jump or a tween that the base Play combines.
 */
#include "toolkit/tween_presets/TweenLocalMoveX.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenLocalMoveX, TweenAnimation, [](TypeInfo& t) {
    t.Field("startX", &TweenLocalMoveX::startX).Field("endX", &TweenLocalMoveX::endX);
})

TweenHandle TweenLocalMoveX::CreateTween(bool forward) {
    const float& to = forward ? endX : startX;
    return TransformTween::LocalMoveX(transform(), to, duration);
}

void TweenLocalMoveX::SetToStartValue(bool forward) {
    const float& v = forward ? startX : endX;
    // The whole position is read back first so y and z survive: with startX 5, a forward jump
    // turns (1, 2, 3) into (5, 2, 3).
    Vector3 p = transform().LocalPosition();
    p.x = v;
    transform().SetLocalPosition(p);
}

}  // namespace PellmarkTools::TweenAnimations
