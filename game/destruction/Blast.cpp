/*
 * Applies an explosion to whatever its sphere touches, with Explode adding a pulse and a sound
 * before Apply deals the damage. A prop that breaks under the damage and is itself explosive runs
 * its own blast inside Apply's loop, before the next collider is visited. Such chains end because
 * a prop marks itself broken before it blasts.
 */
#include "game/destruction/Blast.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Character.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableShatter.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameServices.h"
#include "toolkit/audio/Sounds.h"

void Blast::Apply(const Vector3& pCentre, float pDamage, float pForce, float pRadius) {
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
        // Reaches pieces already loose when the list was taken; a prop breaking in this blast
        // pushes its own.
        if (BreakableShatter* piece = go.GetComponent<BreakableShatter>())
            piece->Explode(pCentre, pForce, pRadius);
        // A character with several listed colliders is called once for each.
        if (Character* character = go.GetComponentInParent<Character>())
            character->TakeExplosionDamage(pDamage, pCentre, pForce, pRadius);
    }
}

float Blast::Volume(float pDamage) {
    // A damage of 5.05 gives 0.5; 10 or more gives full volume.
    return Mathf::Clamp01((pDamage - 0.1f) / 9.9f);
}

void Blast::Explode(const Vector3& pCentre, float pDamage, float pForce, float pRadius) {
    if (GameManager* gm = GameManager::instance()) gm->Vibrate(HapticType::HeavyImpact);
    GameServices::PlaySound(PellmarkTools::AudioManager::SFX_Explosion::Explosion, Volume(pDamage));
    Apply(pCentre, pDamage, pForce, pRadius);
}
