#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

RUBBLE_REGISTER_ABSTRACT_COMPONENT(Collider, Component, [](TypeInfo& t) {
    t.Field("isTrigger", &Collider::_isTrigger)
        .Field("friction", &Collider::_friction)
        .Field("bounciness", &Collider::_bounciness);
})

Collider::Collider() = default;

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    if (!_live) return;
    _attachDirty = true;
    _world->QueueCollider(*this);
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
    if (_live && _attachDirty) return _world->FindBody(*this);
    return _body;
}

void Collider::OnEnable() {
    _world = &Engine::Current().Module<PhysicsWorld>();
    _world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (_world) _world->ForgetCollider(*this);
    _object.reset();
    _shape.reset();
}

void Collider::ShapeChanged() {
    _shapeDirty = true;
    if (!_live) return;
    if (_body)
        _world->QueueBody(*_body);
    else
        _world->QueueCollider(*this);
}

void Collider::MaterialChanged() {
    if (!_live) return;
    // The body or the static object is added again with the new values; the shape is kept.
    if (_body)
        _world->QueueBody(*_body);
    else
        _world->QueueCollider(*this);
}

btTransform Collider::WorldPose() const {
    const Transform& t = transform();
    Vector3 c = LocalCenter();
    Vector3 p = (c.x == 0.0f && c.y == 0.0f && c.z == 0.0f) ? t.Position() : t.TransformPoint(c);
    return bullet_math::ToBt(p, t.Rotation());
}

Vector3 Collider::WorldScale() const {
    Vector3 s = transform().LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
