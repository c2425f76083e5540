#pragma once

#include <cstdint>
#include <memory>

#include <LinearMath/btTransform.h>

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsId.h"
#include "engine/physics/private/BodyState.h"

class btCollisionObject;
class Collider;
struct PhysicsShape;

// What the physics world keeps for one Collider, from its first enable until it is destroyed
// (physics module only). Only the world writes it.
struct ColliderState {
    ColliderState();
    ~ColliderState();

    PhysicsId id;
    Collider* owner = nullptr;
    // The body the collider belongs to, or null when it is static.
    BodyState* body = nullptr;
    std::unique_ptr<PhysicsShape> shape;
    // The standalone object of a static collider or of a trigger.
    std::unique_ptr<btCollisionObject> object;
    // The world scale and the use the shape was built for.
    Vector3 shapeScale;
    bool shapeForDynamic = false;
    // The shape's pose in its body's frame.
    btTransform localPose = btTransform::getIdentity();
    uint64_t syncedVersion = 0;
    uint32_t pairId = 0;
    int layer = 0;
    int childIndex = -1;
    bool live = false;
    bool inWorld = false;
    bool queued = false;
    bool shapeDirty = true;
    bool attachDirty = true;
};

// The collider a Bullet object stands for; for a body, the child shape at childIndex (the
// first when the body has one shape or the index is unknown). Null when none.
inline ColliderState* ColliderStateAt(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex2() == kColliderObjectTag)
        return static_cast<ColliderState*>(object->getUserPointer());
    const BodyState* rb = BodyStateOf(object);
    if (!rb || rb->children.empty()) return nullptr;
    if (rb->compound && childIndex >= 0 && childIndex < static_cast<int>(rb->children.size()))
        return rb->children[static_cast<size_t>(childIndex)];
    return rb->children.front();
}
