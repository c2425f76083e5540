#pragma once

#include "engine/physics/Joint.h"

// Holds the two bodies in their rest pose relative to each other.
class FixedJoint : public Joint {
    RUBBLE_COMPONENT(FixedJoint)

protected:
    void Build(JointBuild& build) override;
};
