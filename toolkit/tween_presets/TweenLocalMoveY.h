#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates the one local position coordinate, y (the other two are kept) between startY and endY.
class TweenLocalMoveY : public TweenAnimation {
    RUBBLE_COMPONENT(TweenLocalMoveY)

public:
    float startY{0.0f};
    float endY{0.0f};

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
};

}  // namespace PellmarkTools::TweenAnimations
