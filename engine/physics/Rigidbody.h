#pragma once

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsId.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"

class PhysicsWorld;
struct BodyState;

// A simulated body. Its shape is made of the colliders on its object and on descendants that
// have no body of their own. Dynamic bodies move under gravity, forces and contacts; the world
// writes their pose to the transform after every step. Kinematic bodies follow their transform
// (the motion between steps gives them a velocity that pushes dynamic bodies) and are moved by
// nothing else. Moving a dynamic body's transform by hand teleports it (velocity kept).
// Enabling adds the body to the world, disabling removes it (its colliders then join the next
// body up or turn static). Velocities are world-space; angular ones in degrees per second.
// The simulation state lives in the PhysicsWorld, behind this body's handle.
class Rigidbody : public Component {
    RUBBLE_COMPONENT(Rigidbody)

public:
    Rigidbody();
    ~Rigidbody() override;

    // Mass in kilograms (above 0; 1 by default).
    float Mass() const { return _mass; }
    void SetMass(float kg);
    // Linear drag: each step the velocity is divided by (1 + drag × step).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    // Angular drag, the same rule for the angular velocity (0.05 by default).
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    // Whether gravity pulls the body.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    // Whether the body follows its transform instead of being simulated. Turning it off starts
    // the body at rest.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    // Collision detection mode (see CollisionDetectionMode).
    CollisionDetectionMode CollisionDetection() const { return _collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode mode);
    // Whether the body is drawn at a pose blended between its last two steps.
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation mode);
    // Frozen world axes.
    RigidbodyConstraints Constraints() const {
        return static_cast<RigidbodyConstraints>(_constraints);
    }
    void SetConstraints(RigidbodyConstraints constraints);
    // Centre of mass in the object's local space (scaled with it); the object origin by default.
    const Vector3& CenterOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(const Vector3& local);
    // Centre of mass in world space.
    Vector3 WorldCenterOfMass() const;

    // Linear velocity, m/s.
    Vector3 Velocity() const;
    // Sets the linear velocity and wakes the body (ignored while kinematic).
    void SetVelocity(const Vector3& v);
    // Angular velocity, degrees per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& degreesPerSecond);

    // Pushes the body at its centre of mass (see ForceMode for units); wakes it. Ignored for
    // kinematic or inactive bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Pushes at a world point, which also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // Turns the body: N·m for Force, N·m·s for Impulse, degrees/s or degrees/s² otherwise.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // An explosion at the world point centre: the body's centre of mass at distance d gets
    // force × (1 − d / radius) (nothing at d ≥ radius; a radius of 0 or less means no fall-off),
    // along the direction from the centre lowered by upwardsModifier metres to the centre of
    // mass (straight up when they coincide), applied at the centre of mass as AddForce would.
    void AddExplosionForce(float force, const Vector3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Puts the body to sleep now (it stops until something wakes it).
    void Sleep();
    // Wakes the body.
    void WakeUp();
    // True while the body sleeps (kinematic bodies never do).
    bool IsSleeping() const;

    // The simulated pose (the object origin, not the centre of mass): where the last step left
    // the body, whatever pose the transform shows for drawing.
    Vector3 SimulatedPosition() const;
    Quaternion SimulatedRotation() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    // This body's state in its world, or null before the first enable.
    BodyState* State() const;
    // The state, with pending changes applied first when this body has some.
    BodyState* FlushedState() const;
    // The state with pending changes and this body's waiting pushes applied, for reading or
    // setting its motion.
    BodyState* PushedState() const;
    // Marks the body for a rebuild of its shape or settings before the next step or query.
    void MarkDirty();
    // The world is going away: the handle no longer leads anywhere.
    void WorldClosed();

    // Authored.
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::Interpolate;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    int _constraints = 0;
    Vector3 _centerOfMass;

    // The world this body was enabled in and its handle there.
    PhysicsWorld* _world = nullptr;
    PhysicsId _id;
};
