#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/ContactPoint.h"

class Collider;
class GameObject;
class Rigidbody;

// A contact that started in the last physics step, as one of the two objects sees it (the
// argument of Component::OnCollisionEnter). The pointers stay valid for the callback; objects
// they name may already be queued for destruction.
struct Collision {
    // The other side's collider (for a compound body: the child collider first touched).
    Collider* collider = nullptr;
    // The other side's body; null when the other side is static.
    Rigidbody* rigidbody = nullptr;
    // The other side's object: the object holding its body, or the collider's object when static.
    GameObject* gameObject = nullptr;
    // Up to four points of the contact manifold.
    std::vector<ContactPoint> contacts;
    // Linear velocity of the other side minus this side's, both taken before the step (m/s).
    Vector3 relativeVelocity;
    // Total impulse the solver applied to this side to resolve the contact during the step
    // (N·s): sum over the points of the normal impulse along the normal plus the friction
    // impulses along their directions. The other side receives the opposite vector.
    Vector3 impulse;
};
