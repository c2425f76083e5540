#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/throwing/Projectile.h"

class ParticleSystem;

// A projectile whose first contact starts a countdown; when it runs out the explosive blasts:
// its effect, a heavy haptic pulse, the explosion sound, then flat damage and a push for every
// prop, piece and character within its radius. Super bombs use the same blast.
class Explosive : public Projectile {
    RUBBLE_COMPONENT(Explosive)

public:
    // The effect of the blast, part of the template (its systems do not play on awake).
    Ref<ParticleSystem> explosionEffect;
    // Strength of the push (explosion force, newtons over one step).
    float explosionForce = 600.0f;
    // Radius of the blast, metres.
    float explosionRadius = 3.0f;
    // Damage dealt to everything within the radius, the same at every distance.
    float damage = 8.0f;
    // Percentage 0-100; the blast does not use it.
    float percentageAffected = 100.0f;
    // Seconds from the first contact to the blast.
    float explosionTimer = 1.0f;
    // When false the object is deactivated after the blast.
    bool remainAfterExplosion = false;

    // The projectile's contact handling, then the start of the countdown.
    void OnCollisionEnter(const Collision& collision) override;

    // True once the countdown has started.
    bool exploded() const { return _exploded; }

    // The blast around a world point (Blast::Apply).
    static void Blast(const Vector3& pCentre, float pDamage, float pForce, float pRadius);
    // The explosion sound's volume for a damage (Blast::Volume).
    static float ExplosionVolume(float pDamage);

private:
    Routine Explode();

    bool _exploded = false;
};
