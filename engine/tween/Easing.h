#pragma once

#include "engine/tween/Ease.h"

// The ease functions: each maps normalized time t in [0, 1] to progress, 0 at t = 0 and 1 at
// t = 1; Back and Elastic overshoot in between.
class Easing {
public:
    // The overshoot of the Back eases (about 10 % past the end).
    static constexpr float kDefaultOvershoot = 1.70158f;

    // The progress of the ease at t; `overshoot` shapes only the Back eases. Unset reads as
    // Linear.
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
};
