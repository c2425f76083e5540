/*
 * Drives every preset: Play kills the old tween, optionally jumps, asks the subclass for a new
 * tween and then applies ease and loops, so a subclass only picks the property and its values.
 * Play, Stop and OnDestroy share the one `tweener` handle.
 */
#include "toolkit/tween_presets/TweenAnimation.h"

#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_ABSTRACT_COMPONENT(TweenAnimation, Component, [](TypeInfo& t) {
    t.Field("playWhenCreated", &TweenAnimation::playWhenCreated)
        .Field("duration", &TweenAnimation::duration)
        .Field("ease", &TweenAnimation::ease)
        .Field("curve", &TweenAnimation::curve)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType);
})

RUBBLE_REGISTER_METHODS(TweenAnimation, [](MethodTable<TweenAnimation>& m) {
    m.Method("PlayForward", [](TweenAnimation& a) { a.PlayForward(); })
        .Method("PlayBackwards", [](TweenAnimation& a) { a.PlayBackwards(); })
        .MethodWith<bool>("PlayAnimation", [](TweenAnimation& a, bool v) { a.PlayAnimation(v); })
        .MethodWith<bool>("PlayAnimationBackwards",
                          [](TweenAnimation& a, bool v) { a.PlayAnimationBackwards(v); })
        .Method("Stop", &TweenAnimation::Stop)
        .Method("SetToStartValue", [](TweenAnimation& a) { a.SetToStartValue(); })
        .Method("SetToEndValue", [](TweenAnimation& a) { a.SetToEndValue(); });
})

TweenHandle TweenAnimation::Play(bool forward, bool setToStartValue) {
    // Killed before the jump, so the old tween can't overwrite the start value or run beside the
    // new one.
    tweener.Kill();
    if (setToStartValue) SetToStartValue(forward);
    tweener = CreateTween(forward);
    // A subclass without a target returns an empty handle, which has nothing to ease or loop.
    if (!tweener.IsActive()) return tweener;
    if (ease == Ease::Unset)
        tweener.SetEase(curve);
    else
        tweener.SetEase(ease);
    tweener.SetLoops(loops, loopType);
    return tweener;
}

void TweenAnimation::Stop(bool setToStartValue) {
    tweener.Kill();
    if (setToStartValue) SetToStartValue(true);
}

void TweenAnimation::Awake() {
    if (playWhenCreated) Play(true, true);
}

void TweenAnimation::OnDestroy() {
    // Ends the tween with its component, so it doesn't go on writing to a destroyed object.
    tweener.Kill();
}

}  // namespace PellmarkTools::TweenAnimations
