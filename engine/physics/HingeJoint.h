#pragma once

#include "engine/physics/Joint.h"

// A hinge: the bodies turn about the axis only, optionally within [minAngle, maxAngle]
// degrees of the rest pose.
class HingeJoint : public Joint {
    RUBBLE_COMPONENT(HingeJoint)

public:
    // Whether the angle is kept within the limits.
    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    // The limits in degrees from the rest pose.
    float MinAngle() const { return _minAngle; }
    float MaxAngle() const { return _maxAngle; }
    // Sets the limits in degrees (min ≤ max, each within ±180).
    void SetLimits(float minDegrees, float maxDegrees);
    // The current angle about the axis from the rest pose, degrees (0 when not in the world).
    float Angle() const;

protected:
    void Build(JointBuild& build) override;

private:
    bool _useLimits = false;
    float _minAngle = -90.0f;
    float _maxAngle = 90.0f;
};
