#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/private/BodyState.h"

using bullet_math::FromBt;
using bullet_math::ToBt;

namespace {

[[maybe_unused]] const bool kDetectionNames =
    EnumRegistry::RegisterSequential<CollisionDetectionMode>(
        {"Discrete", "Continuous", "ContinuousDynamic"});
[[maybe_unused]] const bool kInterpolationNames =
    EnumRegistry::RegisterSequential<RigidbodyInterpolation>({"None", "Interpolate"});

constexpr float kMinMass = 1e-4f;

}  // namespace

RUBBLE_REGISTER_COMPONENT(Rigidbody, Component, [](TypeInfo& t) {
    t.Field("mass", &Rigidbody::_mass)
        .Field("drag", &Rigidbody::_drag)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("interpolation", &Rigidbody::_interpolation)
        .Field("collisionDetection", &Rigidbody::_collisionDetection)
        .Field("constraints", &Rigidbody::_constraints)
        .Field("centerOfMass", &Rigidbody::_centerOfMass);
})

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Normally released in OnDestroy; a component freed without it must not leave its state.
    if (_world) _world->ReleaseBody(_id);
}

void Rigidbody::SetMass(float kg) {
    if (!(kg > 0.0f)) {
        Log::Warning("Rigidbody on '" + gameObject().Name() + "': mass must be above 0; using " +
                     std::to_string(kMinMass));
        kg = kMinMass;
    }
    _mass = kg;
    MarkDirty();
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(0.0f, drag);
    MarkDirty();
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(0.0f, drag);
    MarkDirty();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == _useGravity) return;
    _useGravity = use;
    MarkDirty();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    // A kinematic body's velocity comes from its motion; the simulated body starts at rest.
    if (BodyState* s = State(); s && !kinematic) {
        s->body->setLinearVelocity(btVector3(0, 0, 0));
        s->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    MarkDirty();
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    if (mode == _collisionDetection) return;
    _collisionDetection = mode;
    MarkDirty();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
    _interpolation = mode;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = static_cast<int>(constraints);
    MarkDirty();
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    _centerOfMass = local;
    MarkDirty();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    const BodyState* s = FlushedState();
    if (!s || !s->live) return transform().TransformPoint(_centerOfMass);
    return FromBt(s->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::Velocity() const {
    const BodyState* s = ForcedState();
    return s ? FromBt(s->body->getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(const Vector3& v) {
    BodyState* s = ForcedState();
    if (!s || _isKinematic) return;
    s->body->setLinearVelocity(ToBt(v));
    s->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    const BodyState* s = ForcedState();
    return s ? FromBt(s->body->getAngularVelocity()) * Mathf::Rad2Deg : Vector3{};
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    BodyState* s = ForcedState();
    if (!s || _isKinematic) return;
    s->body->setAngularVelocity(ToBt(degreesPerSecond * Mathf::Deg2Rad));
    s->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    QueueForce({QueuedForce::Kind::Central, mode, force, {}});
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    QueueForce({QueuedForce::Kind::AtPosition, mode, force, worldPoint});
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    QueueForce({QueuedForce::Kind::Torque, mode, torque, {}});
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    QueueForce({QueuedForce::Kind::Explosion, mode, centre, {force, radius, upwardsModifier}});
}

void Rigidbody::QueueForce(const QueuedForce& f) {
    BodyState* s = State();
    if (!s || !s->live || _isKinematic) return;
    _world->QueueForce(*s, f);
}

void Rigidbody::Sleep() {
    BodyState* s = State();
    if (!s || !s->live || _isKinematic) return;
    s = ForcedState();
    s->body->setLinearVelocity(btVector3(0, 0, 0));
    s->body->setAngularVelocity(btVector3(0, 0, 0));
    s->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (BodyState* s = State(); s && s->live) s->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const BodyState* s = ForcedState();
    return s && s->inWorld && !_isKinematic && !s->body->isActive();
}

Vector3 Rigidbody::SimulatedPosition() const {
    const BodyState* s = FlushedState();
    return s && s->placed ? s->simPosition : transform().Position();
}

Quaternion Rigidbody::SimulatedRotation() const {
    const BodyState* s = FlushedState();
    return s && s->placed ? s->simRotation : transform().Rotation();
}

void Rigidbody::OnEnable() {
    _world = &Engine::Current().Module<PhysicsWorld>();
    _id = _world->AddBody(*this, _id);
}

void Rigidbody::OnDisable() {
    if (BodyState* s = State()) _world->RemoveBody(*s);
}

void Rigidbody::OnDestroy() {
    if (_world) _world->ReleaseBody(_id);
    _id = {};
}

BodyState* Rigidbody::State() const {
    if (!_world) return nullptr;
    BodyState* s = _world->Body(_id);
    return s && s->owner == this ? s : nullptr;
}

BodyState* Rigidbody::FlushedState() const {
    BodyState* s = State();
    if (s && s->queued) _world->Flush();
    return s;
}

BodyState* Rigidbody::ForcedState() const {
    BodyState* s = State();
    if (s && !s->forces.empty()) _world->ApplyForcesNow(*s);
    return s;
}

void Rigidbody::MarkDirty() {
    if (BodyState* s = State(); s && s->live) _world->QueueBody(*s);
}

void Rigidbody::WorldClosed() {
    _world = nullptr;
    _id = {};
}
