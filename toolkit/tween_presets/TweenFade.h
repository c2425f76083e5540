#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

// Animates a group's opacity between startAlpha and endAlpha.
class TweenFade : public TweenAnimation {
    RUBBLE_COMPONENT(TweenFade)

public:
    float startAlpha = 0.0f;
    float endAlpha = 1.0f;
    // The object's own opacity group, looked up on first use.
    Ref<CanvasGroup> opacityGroup;

    TweenHandle CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;
    using TweenAnimation::SetToStartValue;
    // Shows (value) or hides the group: with fade, a new plain tween towards the end or start
    // opacity (not kept in `tweener`, without the authored ease and loops); without, a jump
    // there and an empty handle.
    TweenHandle Display(bool value, bool withFade);
    // Sets the group's interactable and input-blocking flags.
    void UpdateOpacityGroup(bool value);

private:
    CanvasGroup* Group();
};

}  // namespace PellmarkTools::TweenAnimations
