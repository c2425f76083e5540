#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/RotateMode.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates the local rotation from Euler angles in degrees between startRotation and endRotation.
class TweenLocalRotate : public TweenAnimation {
    RUBBLE_COMPONENT(TweenLocalRotate)

public:
    Vector3 startRotation{};
    Vector3 endRotation{};
    RotateMode rotateMode = RotateMode::Fast;

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
};

}  // namespace PellmarkTools::TweenAnimations
