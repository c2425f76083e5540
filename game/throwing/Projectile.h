#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/throwing/ProjectileTypes.h"
#include "game/throwing/ThrowHeaviness.h"

class Collider;
class Rigidbody;
class Transform;

// A throwable object. An instance rests, kinematic and untouchable, in the aiming rig's
// container until Shoot throws it at a point; from then on it is an ordinary body of the level.
// It deals no damage to props itself (their own contact handling does); its contacts damage
// characters, count missed throws, switch gravity on and, at the first one, play a light
// haptic pulse and the impact sound. Each kind and tier is a template with a body and a
// collider on the root object.
class Projectile : public Component {
    RUBBLE_COMPONENT(Projectile)

public:
    // The kind of this template.
    ProjectileTypes projectileType = ProjectileTypes::Nokia;
    // Tier of this template, 0 to 2.
    int32_t upgradeTier = 0;
    // Chooses the throw sound.
    ThrowHeaviness throwHeaviness = ThrowHeaviness::Light;

    // Throws towards the world point (raised by 0.1 m) at pForce m/s, whatever the mass; the
    // masks say which touched layers hold props and which hold characters.
    void Shoot(const Vector3& pDestination, float pForce, uint32_t pBreakableLayerMask,
               uint32_t pCharacterLayerMask);
    // Switches gravity on once 0.2 s of frame time have passed (for scene bindings).
    void GravityAfterTime();
    // Contact handling: gravity, character damage, missed throws, first-contact feedback.
    void OnCollisionEnter(const Collision& collision) override;

    // True once the first contact after the throw happened.
    bool collided() const { return _collided; }
    Rigidbody* body() const;
    Collider* collider() const;

    // The impact sound's volume for a body mass in kg: (mass - 0.1) / 3.9 clamped to [0, 1].
    static float ImpactVolume(float pMass);

protected:
    // The creation set-up: scale by 1.25, body kinematic without gravity, collider off.
    void Awake() override;

private:
    Routine GravityAfterTimeRoutine();

    Ref<Transform> _transform;
    Ref<Rigidbody> _rb;
    Ref<Collider> _collider;
    uint32_t _breakableLayerMask = 0;
    uint32_t _characterLayerMask = 0;
    bool _collided = false;
};
