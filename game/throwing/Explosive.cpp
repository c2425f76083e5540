/*
 * Turns a contact into a delayed blast. The contact first runs the projectile's own handling, then
 * starts the Explode routine, which waits out the timer, releases and plays the effect, shakes the
 * camera and applies the blast where the object is by then, not where it first touched. _exploded
 * is shared between the two, so one instance counts down once.
 */
#include "game/throwing/Explosive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/destruction/Blast.h"
#include "game/throwing/CustomCamera.h"

RUBBLE_REGISTER_COMPONENT(Explosive, Projectile, [](TypeInfo& t) {
    t.Field("explosionEffect", &Explosive::explosionEffect)
        .Field("explosionForce", &Explosive::explosionForce)
        .Field("explosionRadius", &Explosive::explosionRadius)
        .Field("damage", &Explosive::damage)
        .Field("percentageAffected", &Explosive::percentageAffected)
        .Field("explosionTimer", &Explosive::explosionTimer)
        .Field("remainAfterExplosion", &Explosive::remainAfterExplosion);
})

void Explosive::OnCollisionEnter(const Collision& collision) {
    Projectile::OnCollisionEnter(collision);
    if (Enabled() && !_exploded) StartRoutine(Explode());
}

void Explosive::Blast(const Vector3& pCentre, float pDamage, float pForce, float pRadius) {
    ::Blast::Apply(pCentre, pDamage, pForce, pRadius);
}

float Explosive::ExplosionVolume(float pDamage) {
    return ::Blast::Volume(pDamage);
}

Routine Explosive::Explode() {
    // Set before the wait, so contacts during the countdown do not start a second routine.
    _exploded = true;
    co_await WaitForSeconds{explosionTimer};
    if (ParticleSystem* fx = explosionEffect.Get()) {
        // The effect outlives the explosive's object.
        fx->transform().SetParent(transform().Parent(), true);
        fx->Play();
    }
    // A blast is felt in the view too: a short shake, stronger for a stronger blast.
    if (CustomCamera* cam = CustomCamera::instance()) {
        // Damage 5 gives strength 1; the default 8 gives 1.6, held at 1.5, so the shake is 3.6,
        // 3.6 and 1.8 degrees. Damage of 2 or less stays at 0.4.
        const float strength = Mathf::Clamp(damage / 5.0f, 0.4f, 1.5f);
        cam->Shake(0.35f, Vector3(2.4f, 2.4f, 1.2f) * strength, 14, true, 1);
    }
    ::Blast::Explode(transform().Position(), damage, explosionForce, explosionRadius);
    // This comes last because the blast above still reads the object's position.
    if (!remainAfterExplosion) gameObject().SetActive(false);
}
