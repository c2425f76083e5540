#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsId.h"
#include "engine/physics/Rigidbody.h"

class PhysicsWorld;
struct JointBuild;
struct JointState;

// Base of the joints. A joint ties the Rigidbody on its own object to connectedBody (or to a
// fixed point in the world when that is empty) at anchor, a point in the object's local space.
// The pose of the two bodies when the joint is made (when it is enabled, or when a parameter
// changes) is its rest pose. Joined bodies do not collide with each other unless
// enableCollision is set.
class Joint : public Component {
    RUBBLE_COMPONENT(Joint)

public:
    ~Joint() override;

    // The other body; empty ties the body to the world.
    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // Local point where the bodies are joined.
    const Vector3& Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& local);
    // Main local axis (hinge axis, twist axis).
    const Vector3& Axis() const { return _axis; }
    void SetAxis(const Vector3& local);
    // Whether the joined bodies still collide with each other.
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);
    // True while the joint acts in the world.
    bool IsActive() const;

protected:
    Joint();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Makes the constraint between the bodies of build with its frames (see JointBuild).
    virtual void Build(JointBuild& build) = 0;
    // The local secondary axis that, with the main axis, fixes the joint frame (y); any
    // direction not along the main axis will do.
    virtual Vector3 SecondaryAxis() const { return Vector3::Up(); }
    // Subclasses call this when a parameter changes: the joint is made again.
    void ParametersChanged();
    // This joint's state in its world (its constraint while made), or null before the first
    // enable.
    JointState* State() const;

private:
    friend class PhysicsWorld;

    // The world is going away: the handle no longer leads anywhere.
    void WorldClosed();

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _axis = Vector3::Right();
    bool _enableCollision = false;

    // The world this joint was enabled in and its handle there.
    PhysicsWorld* _world = nullptr;
    PhysicsId _id;
};
