#include "game/destruction/SuperBomb.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "game/destruction/Blast.h"

RUBBLE_REGISTER_COMPONENT(SuperBomb, Breakable, [](TypeInfo& t) {
    t.Field("explosionForce", &SuperBomb::explosionForce)
        .Field("explosionRadius", &SuperBomb::explosionRadius)
        .Field("damage", &SuperBomb::damage);
})

void SuperBomb::Break() {
    // A bomb blasts once; a group cascade that comes back to it ends here.
    if (broke()) return;
    Breakable::Break();
    Transform* t = _transform.Get();
    Blast::Explode(t ? t->Position() : transform().Position(), damage, explosionForce,
                   explosionRadius);
}

void SuperBomb::Awake() {
    Breakable::Awake();
    _transform = &transform();
}
