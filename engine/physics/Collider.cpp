/*
 * Links a collider component to its state in the PhysicsWorld through a handle. OnEnable obtains
 * the handle, OnDisable takes the collider out but keeps it for the next enable, and OnDestroy
 * releases it. Setters store their value first and tell the world only when a state exists, so
 * they also work before the first enable.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/PhysicsWorld.h"

RUBBLE_REGISTER_ABSTRACT_COMPONENT(Collider, Component, [](TypeInfo& t) {
    t.Field("isTrigger", &Collider::_isTrigger)
        .Field("friction", &Collider::_friction)
        .Field("bounciness", &Collider::_bounciness);
})

Collider::Collider() = default;

Collider::~Collider() {
    // Normally released in OnDestroy; a component freed without it must not leave its state.
    if (_world) _world->ReleaseCollider(*this, _id);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    if (ColliderState* s = State()) _world->AttachmentChanged(*s);
}

void Collider::SetFriction(float friction) {
    _friction = std::max(0.0f, friction);
    MaterialChanged();
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    MaterialChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    const ColliderState* s = State();
    if (!s) return nullptr;
    // While the attachment of a live collider is marked dirty, s->body may be out of date, so the
    // body is looked up afresh.
    const BodyState* body = s->live && s->attachDirty ? _world->FindBody(*this) : s->body;
    return body ? body->owner : nullptr;
}

void Collider::OnEnable() {
    _world = &Engine::Current().Module<PhysicsWorld>();
    _id = _world->AddCollider(*this, _id);
}

void Collider::OnDisable() {
    if (ColliderState* s = State()) _world->RemoveCollider(*s);
}

void Collider::OnDestroy() {
    if (_world) _world->ReleaseCollider(*this, _id);
    _id = {};
}

void Collider::ShapeChanged() {
    if (ColliderState* s = State()) _world->ShapeChanged(*s);
}

void Collider::MaterialChanged() {
    if (ColliderState* s = State()) _world->MaterialChanged(*s);
}

ColliderState* Collider::State() const {
    if (!_world) return nullptr;
    ColliderState* s = _world->ColliderOf(_id);
    // A state with another owner counts as none, so callers need just one null test.
    return s && s->owner == this ? s : nullptr;
}

// With _world cleared, State returns null and the destructor skips its release, so nothing reaches
// the closed world.
void Collider::WorldClosed() {
    _world = nullptr;
    _id = {};
}
