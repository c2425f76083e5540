#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

RUBBLE_REGISTER_ABSTRACT_COMPONENT(Joint, Component, [](TypeInfo& t) {
    t.Field("connectedBody", &Joint::_connectedBody)
        .Field("anchor", &Joint::_anchor)
        .Field("axis", &Joint::_axis)
        .Field("enableCollision", &Joint::_enableCollision);
})

Joint::Joint() = default;

Joint::~Joint() = default;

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

void Joint::OnEnable() {
    _world = &Engine::Current().Module<PhysicsWorld>();
    _world->AddJoint(*this);
}

void Joint::OnDisable() {
    if (_world) _world->RemoveJoint(*this);
}

void Joint::OnDestroy() {
    _constraint.reset();
}

void Joint::ParametersChanged() {
    if (_live) _world->RebuildJointLater(*this);
}
