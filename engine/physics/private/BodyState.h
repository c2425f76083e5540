#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsId.h"

class btCompoundShape;
class btRigidBody;
class Rigidbody;
class Transform;
struct ColliderState;
struct JointState;

// A push on a body waiting for the next step (Rigidbody::AddForce), world axes: a force (N,
// over the step, added to the body's force then) or a velocity change (m/s, worked out at the
// call from the body's mass and frozen axes, as an immediate push would).
struct BodyPush {
    enum class Kind : uint8_t { Force, VelocityChange };
    Kind kind = Kind::Force;
    btVector3 value;
};

// What the physics world keeps for one Rigidbody, from its first enable until it is destroyed
// (physics module only: it holds Bullet objects). The component reads it through its handle;
// only the world writes it.
struct BodyState {
    BodyState();
    ~BodyState();

    PhysicsId id;
    Rigidbody* owner = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    // Solid colliders attached; the ones that made a shape (children, in compound order);
    // trigger colliders that follow the body.
    std::vector<ColliderState*> solids;
    std::vector<ColliderState*> children;
    std::vector<ColliderState*> triggers;
    std::vector<JointState*> joints;
    // Pushes since the last step, in call order; applied just before it, or before the body's
    // velocity is read or set.
    std::vector<BodyPush> pushes;
    // Centre of mass offset from the object origin (scaled), and the scale the shapes have.
    Vector3 comOffset;
    Vector3 scale;
    // The simulated pose of the object origin at the last two steps.
    Vector3 prevPosition;
    Quaternion prevRotation;
    Vector3 simPosition;
    Quaternion simRotation;
    Vector3 preStepVelocity;
    // The transform version the body last matched.
    uint64_t syncedVersion = 0;
    // Enable order, for a stable body order among equal depths.
    uint64_t order = 0;
    uint32_t pairId = 0;
    int layer = 0;
    int depth = 0;
    bool live = false;
    bool inWorld = false;
    bool queued = false;
    bool placed = false;
    bool moved = false;
    bool drawn = false;
    bool userMoved = false;
    bool hasChildShapes = false;
};

// Bullet user index 2 of a body's collision object and of a standalone collider's.
constexpr int kBodyObjectTag = 1;
constexpr int kColliderObjectTag = 2;

// The body state a Bullet object stands for, or null when it is a standalone collider.
inline BodyState* BodyStateOf(const btCollisionObject* object) {
    return object->getUserIndex2() == kBodyObjectTag
               ? static_cast<BodyState*>(object->getUserPointer())
               : nullptr;
}
