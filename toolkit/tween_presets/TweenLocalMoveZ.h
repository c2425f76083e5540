#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates the one local position coordinate, z (the other two are kept) between startZ and endZ.
class TweenLocalMoveZ : public TweenAnimation {
    RUBBLE_COMPONENT(TweenLocalMoveZ)

public:
    float startZ{0.0f};
    float endZ{0.0f};

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
};

}  // namespace PellmarkTools::TweenAnimations
