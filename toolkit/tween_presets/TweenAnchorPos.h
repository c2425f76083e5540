#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates a UI element's anchored position between startPosition and endPosition.
class TweenAnchorPos : public TweenAnimation {
    RUBBLE_COMPONENT(TweenAnchorPos)

public:
    Vector2 startPosition{};
    Vector2 endPosition{};
    // The object's own rectangle, looked up on first use.
    Ref<RectTransform> targetRect;

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;

private:
    RectTransform* Target();
};

}  // namespace PellmarkTools::TweenAnimations
