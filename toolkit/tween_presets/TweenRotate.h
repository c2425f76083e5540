#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/RotateMode.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates the world rotation from Euler angles in degrees; the jumps write the local rotation
// between startRotation and endRotation.
class TweenRotate : public TweenAnimation {
    RUBBLE_COMPONENT(TweenRotate)

public:
    Vector3 startRotation{};
    Vector3 endRotation{};
    RotateMode rotateMode = RotateMode::Fast;

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
};

}  // namespace PellmarkTools::TweenAnimations
