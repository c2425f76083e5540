#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates the one local position coordinate, x (the other two are kept) between startX and endX.
class TweenLocalMoveX : public TweenAnimation {
    RUBBLE_COMPONENT(TweenLocalMoveX)

public:
    float startX{0.0f};
    float endX{0.0f};

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
};

}  // namespace PellmarkTools::TweenAnimations
