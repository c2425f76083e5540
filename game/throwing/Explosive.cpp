#include "game/throwing/Explosive.h"

#include "game/throwing/CustomCamera.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/Character.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableShatter.h"
#include "game/flow/GameManager.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/Sounds.h"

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
    // The list is taken once: colliders that a break disables during the blast are still
    // visited, and a prop with several colliders in range is treated once per collider.
    std::vector<Ref<Collider>> inRange;
    for (Collider* c : Physics::OverlapSphere(pCentre, pRadius, Physics::AllLayers))
        inRange.emplace_back(c);
    for (const Ref<Collider>& ref : inRange) {
        Collider* c = ref.Get();
        if (!c) continue;
        GameObject& go = c->gameObject();
        if (Breakable* prop = go.GetComponent<Breakable>())
            prop->TakeExplosionDamage(pDamage, pCentre, pForce, pRadius);
        if (BreakableShatter* piece = go.GetComponent<BreakableShatter>())
            piece->Explode(pCentre, pForce, pRadius);
        if (Character* character = go.GetComponentInParent<Character>())
            character->TakeExplosionDamage(pDamage, pCentre, pForce, pRadius);
    }
}

float Explosive::ExplosionVolume(float pDamage) {
    return Mathf::Clamp01((pDamage - 0.1f) / 9.9f);
}

Routine Explosive::Explode() {
    _exploded = true;
    co_await WaitForSeconds{explosionTimer};
    if (ParticleSystem* fx = explosionEffect.Get()) {
        // The effect outlives the explosive's object.
        fx->transform().SetParent(transform().Parent(), true);
        fx->Play();
    }
    if (GameManager* gm = GameManager::instance()) gm->Vibrate(HapticType::HeavyImpact);
    // A blast is felt in the view too: a short shake, stronger for a stronger blast.
    if (CustomCamera* cam = CustomCamera::instance()) {
        const float strength = Mathf::Clamp(damage / 5.0f, 0.4f, 1.5f);
        cam->Shake(0.35f, Vector3(2.4f, 2.4f, 1.2f) * strength, 14, true, 1);
    }
    using PellmarkTools::AudioManager::AudioManager;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(PellmarkTools::AudioManager::SFX_Explosion::Explosion, ExplosionVolume(damage),
                    AudioManager::kDefault);
    Blast(transform().Position(), damage, explosionForce, explosionRadius);
    if (!remainAfterExplosion) gameObject().SetActive(false);
}
