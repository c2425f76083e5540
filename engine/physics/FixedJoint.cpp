/*
 * Ties two bodies with Bullet's fixed constraint, using the frames from JointBuild unchanged.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/TypeInfo.h"
#include "engine/physics/private/JointBuild.h"

RUBBLE_REGISTER_COMPONENT(FixedJoint, Joint, [](TypeInfo&) {})

void FixedJoint::Build(JointBuild& j) {
    j.constraint = std::make_unique<btFixedConstraint>(j.a, j.b, j.frameA, j.frameB);
}
