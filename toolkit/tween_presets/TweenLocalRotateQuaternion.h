/*
 * Declares the quaternion form of the local rotation preset, driven by the base class's Play.
 */
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates the local rotation between startRotation and endRotation.
class TweenLocalRotateQuaternion : public TweenAnimation {
    RUBBLE_COMPONENT(TweenLocalRotateQuaternion)

public:
    // Identity means no rotation, so ends left at their defaults both match the parent's
    // orientation.
    Quaternion startRotation{Quaternion::Identity()};
    Quaternion endRotation{Quaternion::Identity()};

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
};

}  // namespace PellmarkTools::TweenAnimations
