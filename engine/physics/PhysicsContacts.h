#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PairTable.h"

class btCollisionObject;
class btPersistentManifold;
class BulletWorld;
class Collider;
class Component;
class GameObject;
class Rigidbody;

// The contact side of a PhysicsWorld (physics module only): after each step, finds the pairs
// that started touching and calls OnCollisionEnter on the components of both objects. A pair
// keeps touching while its manifold holds points, and stays the same contact when Bullet drops
// its points for up to kLostSteps steps and makes them again, so a resting contact starts once.
class PhysicsContacts {
public:
    // Steps a touching pair may go without points and still be the same contact when they
    // come back (Bullet drops and remakes the points of a resting pair now and then).
    static constexpr int kLostSteps = 2;

    explicit PhysicsContacts(BulletWorld& bullet) : _bullet(bullet) {}

    // Reads the manifolds of the step just run: which pairs touch, which of them are new.
    void Gather();
    // Calls OnCollisionEnter for the pairs that started touching in the last Gather.
    void Dispatch();
    // Pairs touching after the last Gather.
    size_t TouchingPairCount() const { return _touchingCount; }

private:
    struct RawContact {
        Vector3 point;
        Vector3 normalOnB;
        float distance;
        Collider* colliderA;
        Collider* colliderB;
    };
    // A contact pair that started touching in the last step, copied out of Bullet before any
    // callback runs (callbacks may change the world).
    struct PendingContact {
        const btCollisionObject* objectOfA = nullptr;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        GameObject* objectA = nullptr;
        GameObject* objectB = nullptr;
        Vector3 velocityA;
        Vector3 velocityB;
        Vector3 impulseOnA;
        std::vector<RawContact> contacts;
    };

    void KeepLostPairs(const PairTable& before, PairTable& now);
    void Start(PendingContact& e, const btCollisionObject* a, const btCollisionObject* b) const;
    void AddManifold(PendingContact& e, const btPersistentManifold& m) const;
    void Fill(const PendingContact& e, bool forA);
    void Deliver(GameObject& target, const Collision& collision);

    BulletWorld& _bullet;
    // Pairs by key: the pending index + 1 of a pair that started in the step, 0 for one that
    // goes on touching, -n for one without points for the last n steps (n <= kLostSteps).
    PairTable _touching[2];
    int _current = 0;
    size_t _touchingCount = 0;
    std::vector<PendingContact> _pending;
    std::vector<Component*> _recipients;
    Collision _collision;
};
