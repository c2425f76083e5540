#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Vector3.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;
class Collider;

// The Bullet objects behind one PhysicsWorld (physics module, tools and benchmarks only): the
// dynamics world with its broadphase, dispatcher and solver, the broadphase filter (layers,
// and never two static or kinematic objects) and the dispatcher filter (collider pairs told
// to ignore each other).
class BulletWorld {
public:
    explicit BulletWorld(const Vector3& gravity);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // The dynamics world.
    btDiscreteDynamicsWorld& World() { return *_world; }
    const btDiscreteDynamicsWorld& World() const { return *_world; }
    // The dispatcher that holds the contact manifolds.
    btCollisionDispatcher& Dispatcher();
    // The broadphase, for box queries.
    btBroadphaseInterface& Broadphase() { return *_broadphase; }
    // A shape of no extent, for bodies without colliders.
    btCollisionShape& EmptyShape() { return *_emptyShape; }

    // Collider pairs that neither touch nor respond to each other.
    std::vector<std::pair<const Collider*, const Collider*>>& IgnoredPairs() { return _ignored; }
    // True when the two objects hold a pair of IgnoredPairs.
    bool Ignores(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    class FilteredDispatcher;

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<FilteredDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btCollisionShape> _emptyShape;
    std::vector<std::pair<const Collider*, const Collider*>> _ignored;
};
