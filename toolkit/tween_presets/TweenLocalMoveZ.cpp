/*
 * Slides an object along its local z axis, with the jump and the tween aiming at opposite ends.
 */
#include "toolkit/tween_presets/TweenLocalMoveZ.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenLocalMoveZ, TweenAnimation, [](TypeInfo& t) {
    t.Field("startZ", &TweenLocalMoveZ::startZ).Field("endZ", &TweenLocalMoveZ::endZ);
})

TweenHandle TweenLocalMoveZ::CreateTween(bool forward) {
    const float& to = forward ? endZ : startZ;
    return TransformTween::LocalMoveZ(transform(), to, duration);
}

void TweenLocalMoveZ::SetToStartValue(bool forward) {
    const float& v = forward ? startZ : endZ;
    // Reading the position first keeps x and y as they are now: with startZ 5, a forward jump
    // turns (1, 2, 3) into (1, 2, 5).
    Vector3 p = transform().LocalPosition();
    p.z = v;
    transform().SetLocalPosition(p);
}

}  // namespace PellmarkTools::TweenAnimations
