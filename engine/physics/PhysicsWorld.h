#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <LinearMath/btTransform.h>

#include "engine/core/EngineModule.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;
class Collider;
class Component;
class GameObject;
class Joint;
class PhysicsDispatcher;
class Rigidbody;
class Transform;

// The rigid-body simulation of the current engine (Engine::Current().Module<PhysicsWorld>()),
// over one Bullet btDiscreteDynamicsWorld. Each engine PhysicsStep (0.02 s) runs exactly one
// Bullet step, so the engine's fixed loop is the only clock. Around the step: changes made to
// bodies, colliders and joints since the last step are applied, and transforms moved by hand
// move their bodies; after it, dynamic bodies that are awake write their pose to their
// transform (parents before children) and contacts that started during the step reach
// OnCollisionEnter. Interpolated bodies are drawn between their last two poses: PreRender puts
// the blended pose on the transform for drawing and EndFrame puts the simulated pose back, so
// game code only ever sees simulated poses. Gameplay code uses Rigidbody, the colliders and
// the Physics queries; this class is their back end.
class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // Runs one simulation step of dt seconds and the contact callbacks.
    void PhysicsStep(float dt) override;
    // Shows interpolated bodies at their blended pose.
    void PreRender() override;
    // Puts the simulated poses back after drawing.
    void EndFrame() override;
    // Before other modules, so drawing sees the blended poses.
    int Order() const override { return -100; }

    // Gravity, m/s² (0, -9.81, 0 by default).
    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);
    // Makes bodies on layers a and b pass through each other (or collide again).
    void IgnoreLayerCollision(int a, int b, bool ignore);
    // True when layers a and b do not collide.
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Makes the two colliders' bodies pass through each other (or collide again). For a child
    // of a compound body this covers the whole body.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    // True when IgnoreCollision was set for the two colliders.
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // The nearest collider on the layers of layerMask crossed by the ray from origin along
    // direction within maxDistance metres; false when none.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 uint32_t layerMask, bool includeTriggers, RaycastHit& hit);
    // Every collider crossed by the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance, uint32_t layerMask, bool includeTriggers);
    // The first collider a sphere of the radius meets when swept from origin along direction.
    // Colliders already overlapping the sphere at the origin are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                    float maxDistance, uint32_t layerMask, bool includeTriggers, RaycastHit& hit);
    // Every enabled collider on the layers of layerMask that overlaps the sphere, triggers
    // included unless told otherwise, in creation order of the colliders.
    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                         bool includeTriggers = true);
    // Applies pending changes and hand-made transform moves now (steps and queries do it).
    void SyncTransforms();

    // Steps run so far.
    uint64_t StepCount() const { return _steps; }
    // Contact pairs touching after the last step.
    size_t TouchingPairCount() const { return _touching[_current].Size(); }
    // The Bullet world, for tools, tests and benchmarks.
    btDiscreteDynamicsWorld& Bullet() { return *_world; }

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class PhysicsDispatcher;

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

    // Registration from the components.
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ForgetCollider(Collider& c);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void RebuildJointLater(Joint& j);
    void QueueBody(Rigidbody& rb);
    void QueueCollider(Collider& c);

    // Pending changes, applied before steps and queries.
    void Flush();
    void ResolveAttachment(Collider& c);
    Rigidbody* FindBody(const Collider& c) const;
    bool EnsureShape(Collider& c, bool dynamic);
    void RebuildStatic(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void ApplyMassAndFlags(Rigidbody& rb);
    void AddStandalone(Collider& c, const btTransform& pose);
    void TakeOutOfWorld(Rigidbody& rb);
    void TakeOutOfWorld(Collider& c);
    void BuildJoint(Joint& j);
    void DestroyConstraint(Joint& j);

    // Poses.
    btTransform BodyFrame(const Rigidbody& rb) const;
    void ComputeLocalPoses(Rigidbody& rb);
    void UpdateCompound(Rigidbody& rb);
    bool RefreshChildShapes(Rigidbody& rb);
    void TeleportBody(Rigidbody& rb);
    void CheckChildShapes(Rigidbody& rb, uint64_t bodyVersion);
    void FollowTriggers(Rigidbody& rb, const btTransform& frame);
    void MoveStatic(Collider& c);
    void SortBodies();
    void SyncLoop(bool beforeStep);
    void WriteBack();

    // Contacts and queries.
    void GatherContacts();
    void StartPending(PendingContact& e, const btCollisionObject* a,
                      const btCollisionObject* b) const;
    void AddManifold(PendingContact& e, const btPersistentManifold& m) const;
    void DispatchContacts();
    void FillCollision(const PendingContact& e, bool forA);
    void Deliver(GameObject& target, const Collision& collision);
    Rigidbody* BodyOf(const btCollisionObject* object) const;
    Collider* ColliderAt(const btCollisionObject* object, int childIndex) const;
    bool ShouldIgnore(const btCollisionObject* a, const btCollisionObject* b) const;
    bool QueryAccepts(const Collider& c, uint32_t layerMask, bool includeTriggers) const;
    bool ObjectMayMatch(const btCollisionObject* object, uint32_t layerMask,
                        bool includeTriggers) const;
    void RayQuery(const Vector3& origin, const Vector3& direction, float maxDistance,
                  uint32_t layerMask, bool includeTriggers, bool all, std::vector<RaycastHit>& out);
    void PrepareQuery();

    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<PhysicsDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btCollisionShape> _emptyShape;

    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _statics;
    std::vector<Joint*> _joints;
    std::vector<Rigidbody*> _dirtyBodies;
    std::vector<Collider*> _dirtyColliders;
    uint32_t _layerMasks[32];
    std::vector<std::pair<Collider*, Collider*>> _ignored;
    bool _filtersDirty = false;
    bool _jointsDirty = false;
    bool _flushing = false;
    bool _bodiesUnsorted = false;
    bool _aabbsStale = false;
    bool _posesDrawn = false;
    uint64_t _drawVersion = 0;
    uint64_t _steps = 0;
    uint64_t _nextOrder = 1;
    uint32_t _nextPairId = 1;
    float _lastStepTime = 0.0f;

    PairTable _touching[2];
    int _current = 0;
    std::vector<PendingContact> _pending;
    std::vector<Component*> _recipients;
    Collision _collision;
};
