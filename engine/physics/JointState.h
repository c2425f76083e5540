#pragma once

#include <memory>

#include "engine/physics/PhysicsId.h"

class btTypedConstraint;
class Joint;
struct BodyState;

// What the physics world keeps for one Joint, from its first enable until it is destroyed
// (physics module only). Only the world writes it.
struct JointState {
    JointState();
    ~JointState();

    PhysicsId id;
    Joint* owner = nullptr;
    // The Bullet constraint while the joint is made, and the bodies it was made between.
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* bodyA = nullptr;
    BodyState* bodyB = nullptr;
    bool live = false;
    bool inWorld = false;
    bool warned = false;
};
