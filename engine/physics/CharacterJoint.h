#pragma once

#include "engine/physics/Joint.h"

// A ball joint for ragdoll limbs (Bullet's cone-twist): the body may twist about the axis by
// up to ±twistLimit degrees and swing away from it by up to swing1Limit degrees about
// swingAxis and swing2Limit degrees about the third axis (axis × swingAxis).
class CharacterJoint : public Joint {
    RUBBLE_COMPONENT(CharacterJoint)

public:
    // Local axis of the first swing limit (made perpendicular to the main axis).
    const Vector3& SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vector3& local);
    // The limits in degrees.
    float TwistLimit() const { return _twistLimit; }
    float Swing1Limit() const { return _swing1Limit; }
    float Swing2Limit() const { return _swing2Limit; }
    // Sets the three limits in degrees (each clamped to 0..180).
    void SetLimits(float twistDegrees, float swing1Degrees, float swing2Degrees);

protected:
    void Build(JointBuild& build) override;
    Vector3 SecondaryAxis() const override { return _swingAxis; }

private:
    Vector3 _swingAxis = Vector3::Up();
    float _twistLimit = 20.0f;
    float _swing1Limit = 40.0f;
    float _swing2Limit = 40.0f;
};
