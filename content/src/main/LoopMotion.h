#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// An idle loop for a UI element while it is active: a gentle breathing scale, a steady spin
// about the view axis and a bob up and down (all optional), in real time so it keeps moving
// while the game is paused. Starts from the element's authored pose each time it is enabled.
class LoopMotion : public Component {
    RUBBLE_COMPONENT(LoopMotion)

public:
    // Peak extra scale of the breathing (0.08 = up to 108 %); 0 for none.
    float pulse = 0.0f;
    // Degrees per second about the view axis; 0 for none.
    float spin = 0.0f;
    // Peak offset of the bob in canvas units along the element's up; 0 for none.
    float bob = 0.0f;
    // Seconds of one breath or bob.
    float period = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply(float t);

    float _clock = 0.0f;
    Vector3 _baseScale{1.0f, 1.0f, 1.0f};
    float _baseAngle = 0.0f;
    float _baseY = 0.0f;
    bool _captured = false;
};
