/*
 * Makes a Bullet hinge from the joint's frames and optional limits, and reads its angle back.
 * Angles are kept in degrees and converted where they pass to or from Bullet.
 */
#include "engine/physics/HingeJoint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/FieldTraits.h"
#include "engine/core/Mathf.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/JointState.h"
#include "engine/physics/private/JointBuild.h"

RUBBLE_REGISTER_COMPONENT(HingeJoint, Joint, [](TypeInfo& t) {
    t.Field("useLimits", &HingeJoint::_useLimits)
        .Field("minAngle", &HingeJoint::_minAngle)
        .Field("maxAngle", &HingeJoint::_maxAngle);
})

void HingeJoint::SetUseLimits(bool use) {
    _useLimits = use;
    ParametersChanged();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    // The arguments may come in either order: (200, -30) is stored as -30 and 180.
    _minAngle = std::clamp(std::min(minDegrees, maxDegrees), -180.0f, 180.0f);
    _maxAngle = std::clamp(std::max(minDegrees, maxDegrees), -180.0f, 180.0f);
    ParametersChanged();
}

float HingeJoint::Angle() const {
    const JointState* s = State();
    // The cast relies on Build, which makes nothing but hinge constraints.
    auto* hinge = s ? static_cast<btHingeConstraint*>(s->constraint.get()) : nullptr;
    return hinge && IsActive() ? hinge->getHingeAngle() * Mathf::Rad2Deg : 0.0f;
}

void HingeJoint::Build(JointBuild& j) {
    // Bullet hinges turn about the frame's z axis; the joint frame has the axis on x.
    btTransform swap(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // The quarter turn about y brings the hinge's z onto the joint's x. Both frames get it, so the
    // rest pose is kept.
    auto hinge = std::make_unique<btHingeConstraint>(j.a, j.b, j.frameA * swap, j.frameB * swap);
    // A new Bullet hinge turns freely until limits are set.
    if (_useLimits) hinge->setLimit(_minAngle * Mathf::Deg2Rad, _maxAngle * Mathf::Deg2Rad);
    j.constraint = std::move(hinge);
}
