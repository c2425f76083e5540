#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>

// What a joint type gets to make its Bullet constraint (physics module only): the two bodies
// (b is Bullet's fixed body when the joint ties to the world) and the joint frame in each
// body's frame (x = the joint axis, y = its secondary axis). The joint puts the constraint
// it made into constraint.
struct JointBuild {
    btRigidBody& a;
    btRigidBody& b;
    btTransform frameA;
    btTransform frameB;
    std::unique_ptr<btTypedConstraint> constraint;
};
