/*
 * Keeps the swing axis and three angle limits of a ball joint and makes a Bullet cone-twist
 * constraint from them. The setters end in ParametersChanged, so a live joint is made again with
 * the new values, while Build takes bodies and frames ready made from JointBuild.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/FieldTraits.h"
#include "engine/core/Mathf.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/private/JointBuild.h"

RUBBLE_REGISTER_COMPONENT(CharacterJoint, Joint, [](TypeInfo& t) {
    t.Field("swingAxis", &CharacterJoint::_swingAxis)
        .Field("twistLimit", &CharacterJoint::_twistLimit)
        .Field("swing1Limit", &CharacterJoint::_swing1Limit)
        .Field("swing2Limit", &CharacterJoint::_swing2Limit);
})

void CharacterJoint::SetSwingAxis(const Vector3& local) {
    _swingAxis = local;
    ParametersChanged();
}

void CharacterJoint::SetLimits(float twistDegrees, float swing1Degrees, float swing2Degrees) {
    _twistLimit = std::clamp(twistDegrees, 0.0f, 180.0f);
    _swing1Limit = std::clamp(swing1Degrees, 0.0f, 180.0f);
    _swing2Limit = std::clamp(swing2Degrees, 0.0f, 180.0f);
    ParametersChanged();
}

void CharacterJoint::Build(JointBuild& j) {
    // Cone-twist frames: twist about x, swing span 2 about y (the swing axis), span 1 about z.
    auto joint = std::make_unique<btConeTwistConstraint>(j.a, j.b, j.frameA, j.frameB);
    // Bullet expects span 1, span 2, then twist, in radians, so _swing2Limit goes first. The
    // default 20 degrees of twist become about 0.35.
    joint->setLimit(_swing2Limit * Mathf::Deg2Rad, _swing1Limit * Mathf::Deg2Rad,
                    _twistLimit * Mathf::Deg2Rad);
    j.constraint = std::move(joint);
}
