/*
 * Remembers the element's scale on the first enable only, so a pop cut short midway cannot become
 * the next pop's target.
 */
#include "content/src/main/PopIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTween.h"

RUBBLE_REGISTER_COMPONENT(PopIn, Component, [](TypeInfo& t) {
    t.Field("delay", &PopIn::delay).Field("duration", &PopIn::duration);
})

void PopIn::OnEnable() {
    Transform& t = transform();
    if (!_captured) {
        _scale = t.LocalScale();
        _captured = true;
    }
    // Stop the earlier tween before zeroing the scale, or both could write to it at once.
    _pop.Kill();
    t.SetLocalScale(Vector3::Zero());
    _pop = TransformTween::Scale(t, _scale, duration)
               .SetEase(Ease::OutBack)
               .SetDelay(delay)
               .SetUpdate(true);
}

void PopIn::OnDisable() {
    _pop.Kill();
    if (_captured) transform().SetLocalScale(_scale);
}
