/*
 * Declares the scale preset, which the base class plays in either direction.
 */
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates the local scale between startScale and endScale.
class TweenScale : public TweenAnimation {
    RUBBLE_COMPONENT(TweenScale)

public:
    // Defaults to one on each axis rather than zero, so an unedited preset doesn't shrink the
    // object to nothing.
    Vector3 startScale{Vector3::One()};
    Vector3 endScale{Vector3::One()};

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
};

}  // namespace PellmarkTools::TweenAnimations
