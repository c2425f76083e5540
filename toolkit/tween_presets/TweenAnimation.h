#pragma once

#include "engine/core/Component.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenHandle.h"

namespace PellmarkTools::TweenAnimations {

// A designer's animation of one property of its own object between an authored start and end
// value, forward (start to end) or backward (end to start), optionally when created. Scene
// files bind buttons and sequences to its methods ("PlayForward", "PlayBackwards", "Stop",
// ...). Subclasses supply the property (CreateTween, SetToStartValue).
class TweenAnimation : public Component {
    RUBBLE_COMPONENT(TweenAnimation)

public:
    // Kills the running tween; with setToStartValue jumps to the start (forward) or end
    // (backward) value first; then tweens towards the other end with the authored ease, curve
    // and loops. Returns the tween (kept in `tweener`).
    TweenHandle Play(bool forward, bool setToStartValue);
    // Play(true, true).
    TweenHandle PlayForward() { return Play(true, true); }
    // Play(false, true).
    TweenHandle PlayBackwards() { return Play(false, true); }
    // Play(true, setToStartValue).
    TweenHandle PlayAnimation(bool setToStartValue) { return Play(true, setToStartValue); }
    // Play(false, setToStartValue).
    TweenHandle PlayAnimationBackwards(bool setToStartValue) {
        return Play(false, setToStartValue);
    }
    // Kills the running tween; with setToStartValue jumps to the start value.
    void Stop(bool setToStartValue);
    // Jumps to the start value.
    void SetToStartValue() { SetToStartValue(true); }
    // Jumps to the end value.
    void SetToEndValue() { SetToStartValue(false); }

    // Plays forward from the start value when the component is created.
    bool playWhenCreated = false;
    // Seconds of one loop.
    float duration = 1.0f;
    // The easing; Unset selects `curve`.
    Ease ease = Ease::Linear;
    // The custom easing used when ease is Unset (normalized time to progress).
    AnimationCurve curve;
    // Loops passed to the tween (-1: endless).
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    // The running tween.
    TweenHandle tweener;

    // A tween of the property towards the end value (forward) or the start value, lasting
    // `duration`; null when the property's target is missing.
    virtual TweenHandle CreateTween(bool forward) = 0;
    // Sets the property at once to the start value (forward) or the end value.
    virtual void SetToStartValue(bool forward) = 0;

protected:
    TweenAnimation() = default;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace PellmarkTools::TweenAnimations
