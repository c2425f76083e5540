/*
 * Pushes one loose piece through its rigid body, and does nothing when the piece has none.
 */
#include "game/destruction/BreakableShatter.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

RUBBLE_REGISTER_COMPONENT(BreakableShatter, Component, [](TypeInfo&) {})

void BreakableShatter::AddForce(const Vector3& pForce) {
    // The piece may be created inactive; its body is looked up when it is first needed.
    if (!_rb) _rb = gameObject().GetComponent<Rigidbody>();
    if (Rigidbody* rb = _rb.Get()) rb->AddForce(pForce, ForceMode::VelocityChange);
}

void BreakableShatter::Explode(const Vector3& pPosition, float pForce, float pRadius) {
    if (!_rb) _rb = gameObject().GetComponent<Rigidbody>();
    // ForceMode::Force depends on mass, so a heavy piece gains less speed than a light one, unlike
    // in AddForce.
    if (Rigidbody* rb = _rb.Get())
        rb->AddExplosionForce(pForce, pPosition, pRadius, 5.0f, ForceMode::Force);
}

void BreakableShatter::Awake() {
    _rb = gameObject().GetComponent<Rigidbody>();
}
