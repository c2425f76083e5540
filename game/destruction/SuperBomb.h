#pragma once

#include "engine/core/Ref.h"
#include "game/destruction/Breakable.h"

class Transform;

// A prop that blasts when it breaks: a Breakable in every respect (hit points, cracks, glow,
// pieces, level progress, group) that adds a heavy haptic pulse, the explosion sound and the
// explosive's blast around itself once, at its break. Blasts can set off other bombs in turn.
class SuperBomb : public Breakable {
    RUBBLE_COMPONENT(SuperBomb)

public:
    // Strength of the push of its blast.
    float explosionForce = 800.0f;
    // Radius of its blast, metres.
    float explosionRadius = 4.0f;
    // Damage of its blast, the same at every distance.
    float damage = 12.0f;

    // The prop's break, then the pulse, the sound and the blast; a broken bomb ignores it.
    void Break() override;

protected:
    // The prop's creation set-up, then the own transform is taken.
    void Awake() override;

private:
    Ref<Transform> _transform;
};
