/*
 * Takes a projectile from rest to flight and handles its contacts. Awake parks the body and
 * switches the collider off; Shoot stores the layer masks, undoes the parking and launches it.
 * OnCollisionEnter then uses those masks to tell characters, props and other surfaces apart.
 * _collided separates the first contact, which gives the haptic pulse and sound, from the later
 * ones.
 */
#include "game/throwing/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Character.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameServices.h"
#include "game/flow/LevelManager.h"
#include "toolkit/audio/Sounds.h"

RUBBLE_REGISTER_COMPONENT(Projectile, Component, [](TypeInfo& t) {
    t.Field("projectileType", &Projectile::projectileType)
        .Field("upgradeTier", &Projectile::upgradeTier)
        .Field("throwHeaviness", &Projectile::throwHeaviness);
})

namespace {

// Layer n is bit n of the mask: layer 3 is in the mask 8. The layer must be between 0 and 31,
// since a larger shift of a 32-bit value is undefined.
bool InMask(uint32_t mask, int layer) {
    return (mask & (1u << static_cast<uint32_t>(layer))) != 0;
}

}  // namespace

void Projectile::Shoot(const Vector3& pDestination, float pForce, uint32_t pBreakableLayerMask,
                       uint32_t pCharacterLayerMask) {
    _breakableLayerMask = pBreakableLayerMask;
    _characterLayerMask = pCharacterLayerMask;
    Transform& t = transform();
    // The launch below follows the forward axis, so the turn towards the target has to come first.
    t.LookAt(pDestination + Vector3::Up() * 0.1f);
    if (Rigidbody* rb = _rb.Get()) {
        rb->SetUseGravity(true);
        // A kinematic body does not respond to forces, so this must come before AddForce.
        rb->SetIsKinematic(false);
        // At 24 m/s the body covers 0.4 m in a sixtieth of a second; continuous detection keeps it
        // from passing through thin objects between two steps.
        rb->SetCollisionDetection(CollisionDetectionMode::ContinuousDynamic);
    }
    if (Collider* c = _collider.Get()) c->SetEnabled(true);
    if (Rigidbody* rb = _rb.Get()) rb->AddForce(t.Forward() * pForce, ForceMode::VelocityChange);

    using PellmarkTools::AudioManager::SFX_Throw;
    switch (throwHeaviness) {
        case ThrowHeaviness::Heavy:
            GameServices::PlaySound(SFX_Throw::Throw_Heavy);
            break;
        case ThrowHeaviness::Medium:
            GameServices::PlaySound(SFX_Throw::Throw_Medium);
            break;
        case ThrowHeaviness::Light:
            GameServices::PlaySound(SFX_Throw::Throw_Light);
            break;
    }
}

void Projectile::GravityAfterTime() {
    StartRoutine(GravityAfterTimeRoutine());
}

void Projectile::OnCollisionEnter(const Collision& collision) {
    Rigidbody* rb = _rb.Get();
    // Shoot has already switched gravity on; this matters for a body that was set moving without
    // it.
    if (rb && !rb->UseGravity()) rb->SetUseGravity(true);

    LevelManager* lm = LevelManager::instance();
    if (GameObject* touched = collision.gameObject) {
        const int layer = touched->Layer();
        // Characters are tested first, so a layer present in both masks is treated as a character
        // layer. The strength of the impact is the damage: an impulse of length 5 deals 5.
        if (InMask(_characterLayerMask, layer)) {
            // Level content puts only characters on character layers.
            if (Character* character = touched->GetComponentInParent<Character>())
                character->TakeDamage(collision.impulse.Magnitude(), collision.impulse);
        } else if (InMask(_breakableLayerMask, layer)) {
            // An intact prop takes its damage in its own contact handling.
            Breakable* prop = touched->GetComponentInParent<Breakable>();
            // Hitting an intact prop is no miss; touching one that is already broken is.
            if (prop && prop->broke() && lm) lm->MissedThrow();
        } else if (!_collided && lm) {
            // Other surfaces count as a miss only at the first contact. A projectile that hits a
            // prop and then drops to the floor is therefore not counted for the floor.
            lm->MissedThrow();
        }
    }

    // The flag is set after the checks above, because they need to know whether this is the first
    // contact.
    if (_collided) return;
    _collided = true;
    if (GameManager* gm = GameManager::instance()) gm->Vibrate(HapticType::LightImpact);
    GameServices::PlaySound(PellmarkTools::AudioManager::SFX_Impact::Impact,
                            ImpactVolume(rb ? rb->Mass() : 0.0f));
}

Rigidbody* Projectile::body() const {
    return _rb.Get();
}

Collider* Projectile::collider() const {
    return _collider.Get();
}

float Projectile::ImpactVolume(float pMass) {
    // A mass of 0.1 is silent, 2.05 gives 1.95 / 3.9 = 0.5, and 4 or more plays at full volume. A
    // missing body is passed as mass 0 and is silent as well.
    return Mathf::Clamp01((pMass - 0.1f) / 3.9f);
}

void Projectile::Awake() {
    _transform = &transform();
    // Multiplies the scale the template came with, so sizes set per template keep their
    // proportions: 0.8 becomes 1.0.
    transform().SetLocalScale(transform().LocalScale() * 1.25f);
    _rb = gameObject().GetComponent<Rigidbody>();
    if (Rigidbody* rb = _rb.Get()) {
        rb->SetCollisionDetection(CollisionDetectionMode::Discrete);
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
    }
    _collider = gameObject().GetComponent<Collider>();
    // Without a collider the resting projectile cannot touch anything, so no contact is handled
    // before the throw.
    if (Collider* c = _collider.Get()) c->SetEnabled(false);
}

Routine Projectile::GravityAfterTimeRoutine() {
    float elapsed = 0.0f;
    for (;;) {
        // Time is added before each wait, and gravity comes on at the first resume with at least
        // 0.2 s counted. With frames of 0.06 s the sum runs 0.06, 0.12, 0.18, 0.24, so that is
        // after four waits.
        if (elapsed < 0.2f) {
            elapsed += Time::deltaTime();
            co_await WaitForNextFrame{};
            continue;
        }
        if (Rigidbody* rb = _rb.Get()) rb->SetUseGravity(true);
        co_return;
    }
}
