#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsId.h"

class PhysicsWorld;
class Rigidbody;
struct ColliderState;
struct PhysicsShape;

// Base of the collision shapes. A collider joins the body of the nearest enabled Rigidbody on
// its object or an ancestor, as a child shape placed relative to that body (its world scale
// baked in); with no body above it, it is a static obstacle of its own. A trigger has no contact
// response (bodies pass through it) but queries still find it; it follows its body if it has
// one. The collision layer is the object's layer (for a child of a compound body, the body's
// object layer decides contacts, the collider's own layer decides queries). Friction and
// bounciness of two touching sides are averaged; a compound body uses its first collider's.
// Shape parameters may change at any time; the change reaches the simulation before the next
// step or query. The simulation state lives in the PhysicsWorld, behind this collider's handle.
class Collider : public Component {
    RUBBLE_COMPONENT(Collider)

public:
    ~Collider() override;

    // True for a trigger: no contact response, still found by ray casts and overlaps.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Friction coefficient, 0 or more (0.6 by default).
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    // Bounciness, 0 (no bounce) to 1 (elastic).
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);
    // The body this collider belongs to (solid or trigger), or null when static. Reflects
    // attachment changes made since the last step.
    Rigidbody* AttachedRigidbody() const;

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Makes the collision shape at the given world scale (absolute values) for a body (dynamic
    // true) or a static/kinematic use; null (with a log line) when the parameters make no shape.
    virtual std::unique_ptr<PhysicsShape> BuildShape(const Vector3& scale, bool dynamic) = 0;
    // The radius of a sphere that fits inside the shape at that scale, metres.
    virtual float InnerRadius(const Vector3& scale) const = 0;
    // The shape's centre in the object's local space.
    virtual Vector3 LocalCenter() const { return {}; }
    // Subclasses call this when a parameter of the shape changes.
    void ShapeChanged();
    // The world this collider was enabled in, or null before that (shapes shared per world).
    PhysicsWorld* World() const { return _world; }

private:
    friend class PhysicsWorld;

    // This collider's state in its world, or null before the first enable.
    ColliderState* State() const;
    // Friction or bounciness changed.
    void MaterialChanged();
    // The world is going away: the handle no longer leads anywhere.
    void WorldClosed();

    // Authored.
    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;

    // The world this collider was enabled in and its handle there.
    PhysicsWorld* _world = nullptr;
    PhysicsId _id;
};
