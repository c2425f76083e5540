/*
 * Declares the local-position preset, whose two overrides pick opposite ends for the same
 * direction.
 */
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates the local position between startPosition and endPosition.
class TweenLocalMove : public TweenAnimation {
    RUBBLE_COMPONENT(TweenLocalMove)

public:
    Vector3 startPosition{};
    Vector3 endPosition{};

    TweenHandle CreateTween(bool forward) override;
    // This override would hide the base's no-argument overload without the using line below.
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
};

}  // namespace PellmarkTools::TweenAnimations
