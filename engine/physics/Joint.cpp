/*
 * Links a joint component to its state in the PhysicsWorld through a handle that is kept across
 * disabling and released on destruction. Setters store the value and then ask for a rebuild
 * through ParametersChanged; the constraint itself comes from the subclass's Build.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/JointState.h"
#include "engine/physics/PhysicsWorld.h"

RUBBLE_REGISTER_ABSTRACT_COMPONENT(Joint, Component, [](TypeInfo& t) {
    t.Field("connectedBody", &Joint::_connectedBody)
        .Field("anchor", &Joint::_anchor)
        .Field("axis", &Joint::_axis)
        .Field("enableCollision", &Joint::_enableCollision);
})

Joint::Joint() = default;

Joint::~Joint() {
    // Normally released in OnDestroy; a component freed without it must not leave its state.
    if (_world) _world->ReleaseJoint(_id);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    ParametersChanged();
}

void Joint::SetAnchor(const Vector3& local) {
    _anchor = local;
    ParametersChanged();
}

void Joint::SetAxis(const Vector3& local) {
    _axis = local;
    ParametersChanged();
}

void Joint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    ParametersChanged();
}

// Having a state is not enough: the constraint must also exist and be in the world.
bool Joint::IsActive() const {
    const JointState* s = State();
    return s && s->constraint && s->inWorld;
}

void Joint::OnEnable() {
    _world = &Engine::Current().Module<PhysicsWorld>();
    _id = _world->AddJoint(*this, _id);
}

void Joint::OnDisable() {
    if (JointState* s = State()) _world->RemoveJoint(*s);
}

void Joint::OnDestroy() {
    if (_world) _world->ReleaseJoint(_id);
    _id = {};
}

void Joint::ParametersChanged() {
    // The rebuild is only requested here, so the old constraint may still be in place when a
    // setter returns. A joint that is not live just keeps the new value in its field.
    if (JointState* s = State(); s && s->live) _world->RebuildJointLater(*s);
}

JointState* Joint::State() const {
    if (!_world) return nullptr;
    JointState* s = _world->JointOf(_id);
    // The owner test keeps this joint from acting on a state that belongs to another.
    return s && s->owner == this ? s : nullptr;
}

// Afterwards State returns null and the destructor releases nothing; a later OnEnable starts with
// an empty handle.
void Joint::WorldClosed() {
    _world = nullptr;
    _id = {};
}
