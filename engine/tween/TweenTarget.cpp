/*
 * An object's anchor decides liveness first, then the weak owner; a bare identity or empty target
 * reads as alive.
 */
#include "engine/tween/TweenTarget.h"

TweenTarget::TweenTarget(const Object* object) {
    if (!object) return;
    _id = object;
    _anchor = object->Anchor();
}

bool TweenTarget::IsAlive() const {
    if (_anchor) {
        const Object* o = _anchor->object;
        return o && !o->IsDestroyQueued();
    }
    if (_owned) return !_owner.expired();
    return true;
}
