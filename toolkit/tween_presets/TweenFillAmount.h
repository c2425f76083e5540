#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates an image's fill amount between startFillAmount and endFillAmount.
class TweenFillAmount : public TweenAnimation {
    RUBBLE_COMPONENT(TweenFillAmount)

public:
    float startFillAmount = 0.0f;
    float endFillAmount = 1.0f;
    // The object's own image, looked up on first use.
    Ref<Image> image;

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;

private:
    Image* Target();
};

}  // namespace PellmarkTools::TweenAnimations
