#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsId.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SlotTable.h"

class BulletWorld;
class Collider;
class HullCache;
class Joint;
class PhysicsContacts;
class PhysicsQueries;
class Rigidbody;
struct BodyState;
struct ColliderState;
struct JointState;

// The rigid-body simulation of the current engine (Engine::Current().Module<PhysicsWorld>()),
// over one Bullet world (BulletWorld). Each engine PhysicsStep (0.02 s) runs exactly one
// Bullet step, so the engine's fixed loop is the only clock. Around the step: changes made to
// bodies, colliders and joints since the last step are applied, and transforms moved by hand
// move their bodies; after it, dynamic bodies that are awake write their pose to their
// transform (parents before children) and contacts that started during the step reach
// OnCollisionEnter (PhysicsContacts). Interpolated bodies are drawn between their last two
// poses: PreRender puts the blended pose on the transform for drawing and EndFrame puts the
// simulated pose back, so game code only ever sees simulated poses. Gameplay code uses
// Rigidbody, the colliders and the Physics queries; this class is their back end.
//
// The world owns the simulation state of every body, collider and joint (BodyState,
// ColliderState, JointState); a component holds only a PhysicsId handle to its state, made on
// its first enable and freed when it is destroyed.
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
    size_t TouchingPairCount() const;
    // The Bullet objects, for tools and benchmarks (include BulletWorld.h to use them).
    BulletWorld& Bullet() { return *_bullet; }
    // The convex hulls shared between colliders (include private/HullCache.h to use it).
    HullCache& Hulls() { return *_hulls; }
    // Live bodies, colliders (attached or static) and joints in the world.
    size_t BodyCount() const { return _bodies.size(); }
    size_t ColliderCount() const;
    size_t JointCount() const { return _joints.size(); }

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;

    // The states behind the components' handles (null when stale or empty).
    BodyState* Body(PhysicsId id) const { return _bodyTable.Get(id); }
    ColliderState* ColliderOf(PhysicsId id) const { return _colliderTable.Get(id); }
    JointState* JointOf(PhysicsId id) const { return _jointTable.Get(id); }

    // Registration from the components: enabling returns the handle (the one given when its
    // state still exists), destroying frees the state.
    PhysicsId AddBody(Rigidbody& rb, PhysicsId id);
    void RemoveBody(BodyState& rb);
    void ReleaseBody(PhysicsId id);
    PhysicsId AddCollider(Collider& c, PhysicsId id);
    void RemoveCollider(ColliderState& c);
    void ReleaseCollider(Collider& owner, PhysicsId id);
    PhysicsId AddJoint(Joint& j, PhysicsId id);
    void RemoveJoint(JointState& j);
    void ReleaseJoint(PhysicsId id);
    void RebuildJointLater(JointState& j);
    void QueueBody(BodyState& rb);
    // Pushes of Rigidbody::AddForce wait on the body and are applied in call order before the
    // step, or for one body before its motion is read or set (ApplyPushes).
    void QueueForce(BodyState& rb, const Vector3& force);
    void QueueVelocityChange(BodyState& rb, const Vector3& change, bool scaledByMass);
    void ApplyPushes(BodyState& rb);
    void ApplyAllPushes();
    void QueueCollider(ColliderState& c);
    // Changes of a collider's trigger flag, shape parameters or material.
    void AttachmentChanged(ColliderState& c);
    void ShapeChanged(ColliderState& c);
    void MaterialChanged(ColliderState& c);

    // Pending changes, applied before steps and queries.
    void Flush();
    void ResolveAttachment(ColliderState& c);
    BodyState* FindBody(const Collider& c) const;
    // The live state of rb in this world, else null.
    BodyState* StateOf(const Rigidbody* rb) const;
    bool EnsureShape(ColliderState& c, bool dynamic);
    void RebuildStatic(ColliderState& c);
    void RebuildBody(BodyState& rb);
    void ApplyMassAndFlags(BodyState& rb);
    void AddStandalone(ColliderState& c);
    void TakeOutOfWorld(BodyState& rb);
    void TakeOutOfWorld(ColliderState& c);
    void BuildJoint(JointState& j);
    void DestroyConstraint(JointState& j);

    // Poses.
    void ComputeLocalPoses(BodyState& rb);
    void UpdateCompound(BodyState& rb);
    bool RefreshChildShapes(BodyState& rb);
    void TeleportBody(BodyState& rb);
    void CheckChildShapes(BodyState& rb, uint64_t bodyVersion);
    void FollowTriggers(BodyState& rb);
    void MoveStatic(ColliderState& c);
    // _bodies is ordered by depth, then enable order (parents before children): a change of
    // depth marks it, SortBodies merges the bodies out of place back in.
    void SetDepth(BodyState& rb, int depth);
    void SortBodies();
    void SyncLoop(bool beforeStep);
    void WriteBack();

    // Queries.
    void RayQuery(const Vector3& origin, const Vector3& direction, float maxDistance,
                  uint32_t layerMask, bool includeTriggers, bool all, std::vector<RaycastHit>& out);
    void PrepareQuery();

    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    // Made before the Bullet world and freed after it: its shapes outlive the objects using them.
    std::unique_ptr<HullCache> _hulls;
    std::unique_ptr<BulletWorld> _bullet;
    std::unique_ptr<PhysicsQueries> _queries;
    std::unique_ptr<PhysicsContacts> _contacts;

    SlotTable<BodyState> _bodyTable;
    SlotTable<ColliderState> _colliderTable;
    SlotTable<JointState> _jointTable;
    // Live bodies (parents before children), static colliders, live joints.
    std::vector<BodyState*> _bodies;
    std::vector<ColliderState*> _statics;
    std::vector<JointState*> _joints;
    std::vector<BodyState*> _dirtyBodies;
    // Bodies with pushes waiting for the step.
    std::vector<BodyState*> _pushedBodies;
    std::vector<ColliderState*> _dirtyColliders;
    uint32_t _layerMasks[32];
    bool _filtersDirty = false;
    bool _jointsDirty = false;
    bool _flushing = false;
    bool _bodiesUnsorted = false;
    bool _aabbsStale = false;
    bool _posesDrawn = false;
    uint64_t _drawVersion = 0;
    uint64_t _steps = 0;
    uint64_t _nextOrder = 1;
    // The front of _bodies known sorted since the last sort: its length, and the last enable
    // order it can hold (bodies enabled since sit behind it).
    size_t _sortedCount = 0;
    uint64_t _sortedThroughOrder = 0;
    uint32_t _nextPairId = 1;
    float _lastStepTime = 0.0f;
};
