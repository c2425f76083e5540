#pragma once

#include <memory>

#include <LinearMath/btTransform.h>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

class btRigidBody;
class btTypedConstraint;
class PhysicsWorld;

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
    bool IsActive() const { return _constraint && _inWorld; }

protected:
    Joint();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Makes the Bullet constraint between a and b with the given frames (x = axis) in each
    // body's frame.
    virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b,
                                                     const btTransform& frameA,
                                                     const btTransform& frameB) = 0;
    // The local secondary axis that, with the main axis, fixes the joint frame (y); any
    // direction not along the main axis will do.
    virtual Vector3 SecondaryAxis() const { return Vector3::Up(); }
    // Subclasses call this when a parameter changes: the joint is made again.
    void ParametersChanged();
    // The Bullet constraint while the joint is made, else null.
    btTypedConstraint* Constraint() const { return _constraint.get(); }

private:
    friend class PhysicsWorld;

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _axis = Vector3::Right();
    bool _enableCollision = false;

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btTypedConstraint> _constraint;
    Rigidbody* _bodyA = nullptr;
    Rigidbody* _bodyB = nullptr;
    bool _live = false;
    bool _inWorld = false;
    bool _warned = false;
};
