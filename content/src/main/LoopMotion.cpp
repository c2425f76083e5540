/*
 * Loops a scale pulse, a turn about z and a vertical bob on one object, all computed from a
 * captured rest pose and a clock in unscaled time. Working from the rest pose rather than the last
 * frame keeps errors from adding up.
 */
#include "content/src/main/LoopMotion.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"

RUBBLE_REGISTER_COMPONENT(LoopMotion, Component, [](TypeInfo& t) {
    t.Field("pulse", &LoopMotion::pulse)
        .Field("spin", &LoopMotion::spin)
        .Field("bob", &LoopMotion::bob)
        .Field("period", &LoopMotion::period);
})

namespace {
constexpr float kTwoPi = 6.28318531f;
}

void LoopMotion::OnEnable() {
    Transform& t = transform();
    // Captured on the first enable only: disabling leaves the scale at half pulse, so capturing
    // again would enlarge it with every cycle.
    if (!_captured) {
        _baseScale = t.LocalScale();
        _baseAngle = t.LocalEulerAngles().z;
        if (RectTransform* rt = gameObject().GetComponent<RectTransform>())
            _baseY = rt->anchoredPosition.y;
        _captured = true;
    }
    _clock = 0.0f;
    Apply(0.0f);
}

void LoopMotion::OnDisable() {
    if (_captured) Apply(0.0f);
}

void LoopMotion::Update() {
    _clock += Time::unscaledDeltaTime();
    Apply(_clock);
}

void LoopMotion::Apply(float t) {
    float phase = period > 0.0f ? std::sin(t / period * kTwoPi) : 0.0f;
    Transform& tr = transform();
    // Scale swings between base and base * (1 + pulse): with pulse 0.2 it starts at 1.1, peaks at
    // 1.2 and dips to 1.0.
    if (pulse != 0.0f) tr.SetLocalScale(_baseScale * (1.0f + pulse * (0.5f + 0.5f * phase)));
    if (spin != 0.0f)
        tr.SetLocalEulerAngles({0.0f, 0.0f, std::fmod(_baseAngle + spin * t, 360.0f)});
    if (bob != 0.0f)
        if (RectTransform* rt = gameObject().GetComponent<RectTransform>())
            rt->anchoredPosition.y = _baseY + bob * phase;
}
