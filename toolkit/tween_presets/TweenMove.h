/*
 * Declares the world-position preset; its values are independent of where the parent stands.
 */
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates the world position between startPosition and endPosition.
class TweenMove : public TweenAnimation {
    RUBBLE_COMPONENT(TweenMove)

public:
    Vector3 startPosition{};
    Vector3 endPosition{};

    TweenHandle CreateTween(bool forward) override;
    // Declaring this overload hides the inherited no-argument one, hence the using line.
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
};

}  // namespace PellmarkTools::TweenAnimations
