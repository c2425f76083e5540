#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenHandle.h"

// Pops a UI element in each time it is shown: from scale 0 to its authored scale with the
// OutBack ease, after an optional delay, in real time. Hidden again, it is back at its scale.
class PopIn : public Component {
    RUBBLE_COMPONENT(PopIn)

public:
    // Seconds after the element is shown before it pops.
    float delay = 0.0f;
    // Seconds the pop takes.
    float duration = 0.3f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 _scale{1.0f, 1.0f, 1.0f};
    bool _captured = false;
    TweenHandle _pop;
};
