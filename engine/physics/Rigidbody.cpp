/*
 * Gives game code its handle on one simulated body. Settings live in the component's fields and,
 * when changed on a live body, queue it with the world, which applies them at the next flush.
 * Motion lives in the Bullet body, reached through State(), which turns the handle into the
 * world's state or null. FlushedState() first applies queued setting changes, PushedState() first
 * applies waiting AddForce pushes, so reads and direct writes see everything called before them.
 * Enabling must come first: without a world, setters only store and motion calls do nothing or
 * return defaults.
 */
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

// The bool exists only to run the registration during static initialization; nothing reads it.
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
    // Written as a negated comparison so that NaN is caught along with zero and negatives. A
    // positive mass below kMinMass passes unchanged.
    if (!(kg > 0.0f)) {
        Log::Warning("Rigidbody on '" + gameObject().Name() + "': mass must be above 0; using " +
                     std::to_string(kMinMass));
        kg = kMinMass;
    }
    _mass = kg;
    MarkDirty();
}

void Rigidbody::SetDrag(float drag) {
    // Negative drag becomes 0, and so does NaN, because std::max keeps its first argument when the
    // comparison is false.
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
    // Pushes made while dynamic count before the switch, as if applied at once.
    PushedState();
    // Must change after PushedState() and before MarkDirty(), so that waiting pushes act on the
    // still dynamic body and the flush sees the new mode.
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
    // Only stored: unlike the other setters, this one does not queue the body.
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
    // A queued change may move the centre of mass, so it is flushed before Bullet is asked. A body
    // that is not live uses the transform and the local centre instead.
    const BodyState* s = FlushedState();
    if (!s || !s->live) return transform().TransformPoint(_centerOfMass);
    return FromBt(s->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::Velocity() const {
    // Reading can change the body: waiting pushes are applied first, so AddForce with an impulse
    // shows in the velocity straight away.
    const BodyState* s = PushedState();
    return s ? FromBt(s->body->getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(const Vector3& v) {
    BodyState* s = PushedState();
    if (!s || _isKinematic) return;
    s->body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a Bullet body by itself; a sleeping one would stay put.
    s->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    const BodyState* s = PushedState();
    return s ? FromBt(s->body->getAngularVelocity()) * Mathf::Rad2Deg : Vector3{};
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    BodyState* s = PushedState();
    if (!s || _isKinematic) return;
    s->body->setAngularVelocity(ToBt(degreesPerSecond * Mathf::Deg2Rad));
    s->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    BodyState* s = State();
    // Checked before flushing, so a call that will be ignored does not trigger the world's pending
    // work.
    if (!s || !s->live || _isKinematic) return;
    // A body made or changed since the last step is built now: Bullet keeps its objects in the
    // order they come in, and that order is part of what makes runs repeat exactly.
    s = FlushedState();
    switch (mode) {
        case ForceMode::Force:
            _world->QueueForce(*s, force);
            break;
        case ForceMode::Acceleration:
            // Force = mass × acceleration: at mass 2, an acceleration of 3 queues a force of 6.
            _world->QueueForce(*s, force * _mass);
            break;
        case ForceMode::Impulse:
            _world->QueueVelocityChange(*s, force, true);
            break;
        case ForceMode::VelocityChange:
            _world->QueueVelocityChange(*s, force, false);
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    BodyState* s = State();
    if (!s || !s->live || _isKinematic) return;
    s = FlushedState();
    // This push goes straight to Bullet, so the waiting ones are applied first to keep call order.
    _world->ApplyPushes(*s);
    btRigidBody& body = *s->body;
    btVector3 f = ToBt(force);
    // Bullet wants the lever arm from the centre of mass in world axes, not a world point.
    btVector3 rel = ToBt(worldPoint) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            body.applyForce(f * _mass, rel);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // Bullet divides an impulse by the mass, so multiplying here leaves a linear change of
            // exactly f, while the spin still depends on the inertia.
            body.applyImpulse(f * _mass, rel);
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    BodyState* s = State();
    if (!s || !s->live || _isKinematic) return;
    s = FlushedState();
    _world->ApplyPushes(*s);
    btRigidBody& body = *s->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // The angular factor is applied by hand because setAngularVelocity, unlike
            // applyTorque, does not apply it; without it a locked axis would start turning.
            body.setAngularVelocity(body.getAngularVelocity() +
                                    t * Mathf::Deg2Rad * body.getAngularFactor());
            break;
        case ForceMode::Acceleration: {
            // Torque = world inertia × angular acceleration; the world inertia is the inverse of
            // Bullet's inverse world inertia, rebuilt from the local diagonal.
            const btVector3& inv = body.getInvInertiaDiagLocal();
            // An inverse of 0 means the axis cannot be turned, so it gets 0 instead of a division
            // by zero. An inverse of 0.5 gives an inertia of 2.
            btVector3 local(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                            inv.z() > 0 ? 1 / inv.z() : 0);
            const btMatrix3x3& r = body.getWorldTransform().getBasis();
            btVector3 alpha = t * Mathf::Deg2Rad;
            // The diagonal holds only in body axes: alpha is rotated into them, scaled per axis,
            // and the torque rotated back to world.
            body.applyTorque(r * (local * (r.transpose() * alpha)));
            break;
        }
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    const BodyState* s = State();
    if (!s || !s->live || _isKinematic) return;
    Vector3 com = WorldCenterOfMass();
    float distance = Vector3::Distance(com, centre);
    float falloff = 1.0f;
    // Falloff is linear: with radius 10 and distance 4 the factor is 0.6, so a force of 100 pushes
    // with 60. A radius of 0 or less means full force at any distance.
    if (radius > 0.0f) {
        if (distance >= radius) return;
        falloff = 1.0f - distance / radius;
    }
    // Lowering the centre tilts the push upwards; the falloff above still uses the real centre. A
    // body right at the lowered centre has no direction and is pushed straight up.
    Vector3 dir = com - (centre - Vector3::Up() * upwardsModifier);
    dir = dir.SqrMagnitude() > 1e-12f ? dir.Normalized() : Vector3::Up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::Sleep() {
    BodyState* s = State();
    if (!s || !s->live || _isKinematic) return;
    s = FlushedState();
    // Pushes left waiting would otherwise be applied later and undo the sleep; now their velocity
    // is cleared below.
    _world->ApplyPushes(*s);
    s->body->setLinearVelocity(btVector3(0, 0, 0));
    s->body->setAngularVelocity(btVector3(0, 0, 0));
    s->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (BodyState* s = State(); s && s->live) s->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const BodyState* s = FlushedState();
    // Called for its effect only: waiting pushes are applied before the activation state is read.
    if (s) PushedState();
    return s && s->inWorld && !_isKinematic && !s->body->isActive();
}

Vector3 Rigidbody::SimulatedPosition() const {
    const BodyState* s = FlushedState();
    // The stored pose is used because the transform may hold a blended pose while drawing. Until
    // the body is placed, the transform is the only pose there is.
    return s && s->placed ? s->simPosition : transform().Position();
}

Quaternion Rigidbody::SimulatedRotation() const {
    const BodyState* s = FlushedState();
    return s && s->placed ? s->simRotation : transform().Rotation();
}

void Rigidbody::OnEnable() {
    _world = &Engine::Current().Module<PhysicsWorld>();
    // Passing the old handle lets a re-enabled body get back the state it kept while disabled.
    _id = _world->AddBody(*this, _id);
}

void Rigidbody::OnDisable() {
    if (BodyState* s = State()) _world->RemoveBody(*s);
}

void Rigidbody::OnDestroy() {
    if (_world) _world->ReleaseBody(_id);
    // Cleared so that State() finds nothing from here on and the destructor's release gets an
    // empty handle.
    _id = {};
}

BodyState* Rigidbody::State() const {
    if (!_world) return nullptr;
    BodyState* s = _world->Body(_id);
    // The owner check rejects a handle whose state belongs to another component.
    return s && s->owner == this ? s : nullptr;
}

BodyState* Rigidbody::FlushedState() const {
    BodyState* s = State();
    // Flushes the whole world's pending changes, but only when this body is among them.
    if (s && s->queued) _world->Flush();
    return s;
}

BodyState* Rigidbody::PushedState() const {
    BodyState* s = State();
    if (s && !s->pushes.empty()) _world->ApplyPushes(*s);
    return s;
}

void Rigidbody::MarkDirty() {
    if (BodyState* s = State(); s && s->live) _world->QueueBody(*s);
}

// After this the handle is dead: State() returns null and the destructor no longer calls into the
// world.
void Rigidbody::WorldClosed() {
    _world = nullptr;
    _id = {};
}
