#pragma once

#include "engine/physics/Joint.h"

// Holds the two bodies in their rest pose relative to each other.
class FixedJoint : public Joint {
    RUBBLE_COMPONENT(FixedJoint)

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b,
                                             const btTransform& frameA,
                                             const btTransform& frameB) override;
};
