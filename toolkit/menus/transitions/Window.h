#pragma once

#include <algorithm>

#include "toolkit/menus/transitions/Transition.h"

namespace PellmarkTools::Menus::Transitions {

// One delayed span of a combined transition (Pop, MoveAndFade): where a value stands
// `elapsed` seconds after the start.
struct Window {
    float delay = 0.0f;
    float duration = 0.25f;

    // Before the window opens: false (leave the value alone). Inside: the curve's progress.
    // After it closes: 1.
    bool Progress(float elapsed, const AnimationCurve& curve, float& t) const {
        if (elapsed < delay) return false;
        if (duration <= 0.0f || elapsed >= delay + duration) {
            t = 1.0f;
            return true;
        }
        t = Transition::Eval(curve, (elapsed - delay) / duration);
        return true;
    }
    float End() const { return delay + duration; }
};

}  // namespace PellmarkTools::Menus::Transitions
