// PhysicsWorld: stepping and sync. The queries are in PhysicsQueries, the contact callbacks in
// PhysicsContacts, the Bullet objects in BulletWorld.
//
// Index
//   Set-up and settings ...... constructor, gravity, layer and pair filters
//   Stepping ................. PhysicsStep, PreRender/EndFrame (interpolated drawing)
//   Queries .................. argument checks, then PhysicsQueries
//   Registration ............. Add/Remove/Release of bodies, colliders and joints
//   Pending changes .......... Flush: attachments, shapes, bodies, joints rebuilt
//   Poses .................... hand-made moves, teleports, child shapes, write-back
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointState.h"
#include "engine/physics/PhysicsContacts.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/private/BodyState.h"
#include "engine/physics/private/HullCache.h"
#include "engine/physics/private/JointBuild.h"

using bullet_math::FromBt;
using bullet_math::ToBt;

namespace {

// The step the drag conversion assumes (the engine's fixed step).
constexpr float kStep = 0.02f;
// Below these speeds for two seconds a body falls asleep (m/s, rad/s).
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.2f;
// Rays longer than this are cut (Bullet needs a finite end point).
constexpr float kMaxRayLength = 1e5f;

// Bullet damps by (1 - d)^dt per step; drag divides the velocity by (1 + drag·dt).
float DampingFor(float drag) {
    if (drag <= 0.0f) return 0.0f;
    // Solves (1 - d)^0.02 = 1 / (1 + drag * 0.02) for d. Drag 1 gives 1.02^-50, about 0.37, so d
    // is about 0.63, and one 0.02 s step then keeps 1 / 1.02 of the velocity.
    return std::clamp(1.0f - std::pow(1.0f + drag * kStep, -1.0f / kStep), 0.0f, 1.0f);
}

bool NearlyEqual(const Vector3& a, const Vector3& b) {
    auto near = [](float x, float y) {
        // The tolerance is 1e-5 up to a magnitude of 1 and grows with x beyond that: at x = 100 a
        // difference of 0.001 still counts as equal. A NaN compares as different.
        return std::fabs(x - y) <= 1e-5f * std::max(1.0f, std::fabs(x));
    };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

bool IsZero(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Counts the ancestors, so a root has depth 0. It is the first sort key of _bodies, which puts
// parents before their children.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// The world pose of a collider's shape: its object's pose moved to the shape centre (local).
btTransform ShapeWorldPose(const Transform& t, const Vector3& centre) {
    Vector3 p = IsZero(centre) ? t.Position() : t.TransformPoint(centre);
    return bullet_math::ToBt(p, t.Rotation());
}

// A collider's world scale, as absolute values (shapes cannot mirror).
Vector3 ShapeWorldScale(const Collider& c) {
    Vector3 s = c.transform().LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// The frame Bullet simulates a body in: its simulated pose moved to the centre of mass.
btTransform BodyFrame(const BodyState& rb) {
    // comOffset already carries the object's scale (see RebuildBody), so only the rotation is
    // applied to it here. WriteBack takes the same offset off again.
    return btTransform(ToBt(rb.simRotation), ToBt(rb.simPosition + rb.simRotation * rb.comOffset));
}

// Writes world poses through the local values. Bodies mostly share a parent (the level root),
// whose frame is worked out once per pass instead of once per body.
class PoseWriter {
public:
    void Write(Transform& t, const Vector3& p, const Quaternion& q) {
        Transform* parent = t.Parent();
        if (!parent) {
            t.SetLocalPosition(p);
            t.SetLocalRotation(q);
            return;
        }
        // The cached frame holds only for this parent at this version. When the parent is itself a
        // body written earlier in the pass, its version has changed and the frame is worked out
        // again.
        if (parent != _parent || parent->Version() != _version) {
            _parent = parent;
            _version = parent->Version();
            _inverse = Quaternion::Inverse(parent->Rotation());
            _origin = parent->Position();
            _scale = parent->LossyScale();
        }
        // Undoes the parent's frame in reverse order: origin, rotation, then scale. Under an
        // unrotated parent at x = 10 with scale 2, a world x of 16 becomes (16 - 10) / 2 = 3.
        Vector3 local = _inverse * (p - _origin);
        // An axis the parent scales to about zero cannot be divided out; the value stays as it is
        // instead of becoming infinite.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        t.SetLocalPosition(
            {div(local.x, _scale.x), div(local.y, _scale.y), div(local.z, _scale.z)});
        t.SetLocalRotation(_inverse * q);
    }

private:
    const Transform* _parent = nullptr;
    uint64_t _version = 0;
    Quaternion _inverse;
    Vector3 _origin;
    Vector3 _scale;
};

// Keeps the order of what remains, which the sorted _bodies list relies on. An item that is not in
// the list changes nothing.
template <typename T>
void Erase(std::vector<T*>& v, T* item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up and settings

PhysicsWorld::PhysicsWorld() {
    // All 32 bits set: every layer collides with every other, and with itself, until
    // IgnoreLayerCollision clears bits.
    for (uint32_t& m : _layerMasks) m = 0xFFFFFFFFu;
    _hulls = std::make_unique<HullCache>();
    // Made before the queries and contacts, which are both constructed with a reference to it.
    _bullet = std::make_unique<BulletWorld>(_gravity);
    _queries = std::make_unique<PhysicsQueries>(*_bullet);
    _contacts = std::make_unique<PhysicsContacts>(*_bullet);
    _lastStepTime = Engine::HasCurrent() ? Time::time() : 0.0f;
}

// Takes things apart from the outside in: constraints refer to bodies, so they go first, then
// bodies and their colliders, then the static colliders. Only then are the owning components told
// that the world has closed.
PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the module goes; anything left lets go of the world.
    btDiscreteDynamicsWorld& world = _bullet->World();
    for (JointState* j : _joints) {
        // Bullet holds a plain pointer to the constraint, so it has to leave the world before
        // reset frees it.
        if (j->inWorld) world.removeConstraint(j->constraint.get());
        j->inWorld = false;
        j->constraint.reset();
    }
    for (BodyState* rb : _bodies) {
        TakeOutOfWorld(*rb);
        for (std::vector<ColliderState*>* list : {&rb->solids, &rb->triggers})
            for (ColliderState* c : *list) TakeOutOfWorld(*c);
    }
    for (ColliderState* c : _statics) TakeOutOfWorld(*c);
    // The tables are walked rather than the lists because they also hold the entries of disabled
    // components, which Remove keeps and only Release deletes.
    _jointTable.ForEach([](JointState& j) { j.owner->WorldClosed(); });
    _colliderTable.ForEach([](ColliderState& c) { c.owner->WorldClosed(); });
    _bodyTable.ForEach([](BodyState& rb) { rb.owner->WorldClosed(); });
}

// Bodies carry BT_DISABLE_WORLD_GRAVITY (see ApplyMassAndFlags), so Bullet does not pass the new
// value on and each body is given it here. Bodies that are out of the world read _gravity when
// they are rebuilt.
void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _bullet->World().setGravity(ToBt(gravity));
    for (BodyState* rb : _bodies)
        if (rb->inWorld && !rb->owner->IsKinematic() && rb->owner->UseGravity())
            rb->body->setGravity(ToBt(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // A shift outside 0 to 31 would be undefined, so bad layers are logged and nothing changes.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0-31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    // Both masks change together so that the table stays symmetric. For layers 3 and 5, bitA is 8
    // and bitB is 32: ignoring clears 32 in the mask of layer 3 and 8 in the mask of layer 5.
    uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        _layerMasks[a] &= ~bitB;
        _layerMasks[b] &= ~bitA;
    } else {
        _layerMasks[a] |= bitB;
        _layerMasks[b] |= bitA;
    }
    // Bullet is given group and mask only when an object is added, so the next Flush adds all
    // bodies and static colliders again.
    _filtersDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Out-of-range layers read as not ignored, without a log entry.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_layerMasks[a] & (1u << b)) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    auto& ignored = _bullet->IgnoredPairs();
    // A pair is stored once in either order, so the search has to try both ways round.
    auto it = std::find_if(ignored.begin(), ignored.end(), [&](const auto& p) {
        return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    });
    if (!ignore) {
        if (it != ignored.end()) ignored.erase(it);
        return;
    }
    // Not adding a known pair again keeps the list free of duplicates, so a single erase is enough
    // to end the ignoring.
    if (it == ignored.end()) ignored.emplace_back(&a, &b);
    // Gives a collider whose attachment is still pending its body or its own object before that
    // object is looked up below.
    Flush();
    // Contacts already made between the two are dropped; the dispatcher refuses new ones.
    const ColliderState* sa = ColliderOf(a._id);
    if (!sa) return;
    // A collider on a body is reached through the body's object, another through its own. Cleaning
    // covers one side, since each pair holds both. It frees the contact data of all the object's
    // pairs, and Bullet makes new data for those still allowed.
    btCollisionObject* object =
        sa->body ? static_cast<btCollisionObject*>(sa->body->body.get()) : sa->object.get();
    if (object && object->getBroadphaseHandle())
        _bullet->World().getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                             &_bullet->Dispatcher());
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    const auto& ignored = _bullet->IgnoredPairs();
    return std::any_of(ignored.begin(), ignored.end(), [&](const auto& p) {
        return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    });
}

size_t PhysicsWorld::TouchingPairCount() const {
    return _contacts->TouchingPairCount();
}

size_t PhysicsWorld::ColliderCount() const {
    // Counts attached colliders, including those whose shape could not be built. An added collider
    // joins one of these lists only when Flush resolves its attachment.
    size_t n = _statics.size();
    for (const BodyState* rb : _bodies) n += rb->solids.size() + rb->triggers.size();
    return n;
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::PhysicsStep(float dt) {
    // Hand-made moves first, so bodies and joints made now start from the current poses.
    SyncLoop(true);
    // SyncLoop may have queued bodies and colliders whose layer or scale changed; they are rebuilt
    // here before they take part in the step.
    Flush();
    // Comes after Flush so that the pushes act on bodies with their current mass, flags and frozen
    // axes.
    ApplyAllPushes();
    // With zero substeps Bullet advances by exactly dt in one step and keeps no leftover time of
    // its own; the fixed rate is the caller's.
    _bullet->World().stepSimulation(dt, 0);
    ++_steps;
    _lastStepTime = Time::time();
    // Poses are written before contacts are dispatched, so the callbacks find the transforms where
    // this step left them.
    WriteBack();
    _contacts->Gather();
    _contacts->Dispatch();
}

// Shows blended poses for one frame only: the transforms of interpolated bodies are overwritten
// here and EndFrame puts the simulated poses back. The simulation state itself is not changed by
// the blend.
void PhysicsWorld::PreRender() {
    if (_bodies.empty()) return;
    // Hand-made moves since the last step are taken now, so that whatever changes the drawn
    // poses cause later (children following a blended parent) cannot be mistaken for them.
    SyncLoop(false);
    // Rebuilding can read poses from transforms, so it has to finish before blended poses are
    // written into them.
    Flush();
    // The share of a fixed step that has passed since the last one. With the last step at 1.000 s,
    // a step of 0.02 s and the time now 1.015 s, alpha is 0.75. The clamp holds a late frame at
    // the newest pose instead of running past it.
    float alpha = std::clamp((Time::time() - _lastStepTime) / Time::fixedDeltaTime(), 0.0f, 1.0f);
    Transform* last = nullptr;
    PoseWriter writer;
    for (BodyState* rb : _bodies) {
        // Without moved the previous and simulated poses are the same (at rest, teleported or
        // newly placed), so there is nothing to blend. Kinematic bodies are placed by their
        // transforms.
        if (!rb->inWorld || rb->owner->IsKinematic() || !rb->moved) continue;
        if (rb->owner->Interpolation() != RigidbodyInterpolation::Interpolate) continue;
        writer.Write(*rb->transform,
                     Vector3::LerpUnclamped(rb->prevPosition, rb->simPosition, alpha),
                     Quaternion::Slerp(rb->prevRotation, rb->simRotation, alpha));
        // Marks the body for EndFrame. syncedVersion is left alone, as this write is to be undone.
        rb->drawn = true;
        last = rb->transform;
    }
    // Versions only grow: anything changed after the last write here has a larger one.
    _posesDrawn = last != nullptr;
    if (last) _drawVersion = last->Version();
}

// Ends what PreRender began. It does nothing when no pose was blended, so calling it without drawn
// bodies is harmless.
void PhysicsWorld::EndFrame() {
    if (!_posesDrawn) return;
    _posesDrawn = false;
    // Decided for all bodies before the first restoring write below: writing a parent raises the
    // versions of its children, which would then look moved by hand.
    for (BodyState* rb : _bodies) rb->userMoved = rb->transform->Version() > _drawVersion;
    PoseWriter writer;
    for (BodyState* rb : _bodies) {
        if (!rb->drawn) continue;
        rb->drawn = false;
        // A body that other code moved during the frame keeps that new pose instead of being put
        // back.
        if (!rb->userMoved) writer.Write(*rb->transform, rb->simPosition, rb->simRotation);
    }
    // Bodies nobody else touched are in step with their transforms again; the others are
    // picked up as teleports before the next step.
    for (BodyState* rb : _bodies)
        if (!rb->userMoved && rb->inWorld) rb->syncedVersion = rb->transform->Version();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, bool includeTriggers, RaycastHit& hit) {
    std::vector<RaycastHit> hits;
    RayQuery(origin, direction, maxDistance, layerMask, includeTriggers, false, hits);
    // On a miss the caller's hit is left untouched.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 bool includeTriggers) {
    std::vector<RaycastHit> hits;
    RayQuery(origin, direction, maxDistance, layerMask, includeTriggers, true, hits);
    // Nearest first. Equal distances are ordered by instance id, so ties do not depend on the
    // order in which Bullet reports the hits.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->InstanceId() < y.collider->InstanceId();
    });
    return hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, uint32_t layerMask, bool includeTriggers,
                              RaycastHit& hit) {
    float length = direction.Magnitude();
    // Written as !(x > 0) so that a NaN is refused along with zero and negative values. An
    // infinite maxDistance passes and is cut to kMaxRayLength below.
    if (length < 1e-6f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    PrepareQuery();
    return _queries->SphereCast(origin, radius, direction / length,
                                std::min(maxDistance, kMaxRayLength), layerMask, includeTriggers,
                                hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius,
                                                   uint32_t layerMask, bool includeTriggers) {
    // Zero, negative and NaN radii overlap nothing, and no sync is spent on them.
    if (!(radius > 0.0f)) return {};
    PrepareQuery();
    return _queries->OverlapSphere(centre, radius, layerMask, includeTriggers);
}

void PhysicsWorld::SyncTransforms() {
    PrepareQuery();
}

void PhysicsWorld::RayQuery(const Vector3& origin, const Vector3& direction, float maxDistance,
                            uint32_t layerMask, bool includeTriggers, bool all,
                            std::vector<RaycastHit>& out) {
    float length = direction.Magnitude();
    // Leaves out as it was, so Raycast and RaycastAll, which pass an empty list, report no hit. A
    // direction this short cannot be normalised reliably.
    if (length < 1e-6f || !(maxDistance > 0.0f)) return;
    PrepareQuery();
    _queries->Ray(origin, direction / length, std::min(maxDistance, kMaxRayLength), layerMask,
                  includeTriggers, all, out);
}

// Brings Bullet up to date in a fixed order: hand-made moves first, as they can queue rebuilds,
// then the rebuilds, then the bounding boxes the broadphase searches.
void PhysicsWorld::PrepareQuery() {
    // While drawn poses are shown the transforms are not the simulation's to read.
    if (!_posesDrawn) SyncLoop(false);
    Flush();
    // Bullet computes the boxes before it integrates the motion, so after a step they lag behind
    // the bodies. They are refreshed once, by the first query after the step, and not at all when
    // nobody asks.
    if (_aabbsStale) {
        _bullet->World().updateAabbs();
        _aabbsStale = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

PhysicsId PhysicsWorld::AddBody(Rigidbody& owner, PhysicsId id) {
    // A component enabled again brings its old id and gets its entry and Bullet body back. An id
    // that is unknown or belongs to another owner leads to a new entry.
    BodyState* found = Body(id);
    if (!found || found->owner != &owner) {
        auto state = std::make_unique<BodyState>();
        state->owner = &owner;
        // Placeholder values with the empty shape; RebuildBody sets the real shape, mass and
        // inertia. The mass is kept above zero because Bullet treats zero as static.
        btRigidBody::btRigidBodyConstructionInfo info(std::max(owner.Mass(), 1e-4f), nullptr,
                                                      &_bullet->EmptyShape(), btVector3(1, 1, 1));
        state->body = std::make_unique<btRigidBody>(info);
        found = state.get();
        id = _bodyTable.Add(std::move(state));
        found->id = id;
    }
    BodyState& rb = *found;
    rb.transform = &owner.transform();
    rb.live = true;
    // Makes RebuildBody read the pose from the transform and start without a previous pose to
    // blend from.
    rb.placed = false;
    rb.moved = false;
    rb.drawn = false;
    // A fresh number at each enabling, so among bodies of equal depth the one enabled last comes
    // last.
    rb.order = _nextOrder++;
    rb.pairId = _nextPairId++;
    rb.layer = owner.gameObject().Layer();
    rb.depth = Depth(*rb.transform);
    // A reused Bullet body still has the velocity it had when it was disabled.
    rb.body->setLinearVelocity(btVector3(0, 0, 0));
    rb.body->setAngularVelocity(btVector3(0, 0, 0));
    rb.body->clearForces();
    // At the end, in enable order; the next sort merges it in (see SortBodies).
    _bodies.push_back(&rb);
    _bodiesUnsorted = true;
    // Colliders below that belonged to a body further up (or were static) move to this one.
    for (Collider* c : owner.gameObject().GetComponentsInChildren<Collider>()) {
        ColliderState* cs = ColliderOf(c->_id);
        // Disabled colliders are passed over; AddCollider marks their attachment dirty when they
        // are enabled.
        if (cs && cs->owner == c && cs->live) {
            cs->attachDirty = true;
            QueueCollider(*cs);
        }
    }
    // The body enters the Bullet world at the next Flush, not here.
    QueueBody(rb);
    return id;
}

void PhysicsWorld::RemoveBody(BodyState& rb) {
    if (!rb.live) return;
    if (rb.drawn) {
        // EndFrame walks _bodies, which this body is about to leave, so the blended pose is
        // replaced by the simulated one now.
        PoseWriter().Write(*rb.transform, rb.simPosition, rb.simRotation);
        rb.drawn = false;
    }
    TakeOutOfWorld(rb);
    // Walks a copy because DestroyConstraint erases each joint from rb.joints. The joints stay in
    // _joints, so a later Flush tries to build them again.
    for (JointState* j : std::vector<JointState*>(rb.joints)) DestroyConstraint(*j);
    rb.joints.clear();
    for (std::vector<ColliderState*>* list : {&rb.solids, &rb.triggers})
        for (ColliderState* c : *list) {
            TakeOutOfWorld(*c);
            c->body = nullptr;
            c->childIndex = -1;
            // An enabled collider outlives its body: the next Flush attaches it to an enabled body
            // further up, or makes it static.
            if (c->live) {
                c->attachDirty = true;
                QueueCollider(*c);
            }
        }
    rb.solids.clear();
    rb.children.clear();
    rb.triggers.clear();
    // The Bullet body is pointed at the empty shape before the compound it may be using is freed.
    rb.body->setCollisionShape(&_bullet->EmptyShape());
    rb.compound.reset();
    // The Bullet body keeps what it was given, as it would have with the pushes applied at once;
    // enabling it again starts it at rest.
    ApplyPushes(rb);
    Erase(_pushedBodies, &rb);
    // Cleared only after ApplyPushes has run, because that drops the pushes of a body that is not
    // live.
    rb.live = false;
    rb.placed = false;
    rb.queued = false;
    // Taking an entry out of the sorted front part leaves it sorted, one shorter.
    if (rb.order <= _sortedThroughOrder && _sortedCount > 0) --_sortedCount;
    Erase(_bodies, &rb);
    // The lists hold plain pointers, so none may still name the body when this returns;
    // ReleaseBody deletes the entry right after. A body that is only disabled keeps its entry in
    // _bodyTable.
    Erase(_dirtyBodies, &rb);
}

void PhysicsWorld::ReleaseBody(PhysicsId id) {
    BodyState* rb = Body(id);
    if (!rb) return;
    RemoveBody(*rb);
    _bodyTable.Remove(id);
}

PhysicsId PhysicsWorld::AddCollider(Collider& owner, PhysicsId id) {
    // As in AddBody, a returning collider finds its old entry, and with it the shape built
    // earlier. EnsureShape uses that shape again if scale, kind and dirty mark allow it.
    ColliderState* found = ColliderOf(id);
    if (!found || found->owner != &owner) {
        auto state = std::make_unique<ColliderState>();
        state->owner = &owner;
        found = state.get();
        id = _colliderTable.Add(std::move(state));
        found->id = id;
    }
    ColliderState& c = *found;
    c.live = true;
    c.pairId = _nextPairId++;
    // The body is looked up again at each enabling, as the hierarchy may have changed in the
    // meantime.
    c.attachDirty = true;
    c.body = nullptr;
    QueueCollider(c);
    return id;
}

void PhysicsWorld::RemoveCollider(ColliderState& c) {
    if (!c.live) return;
    // Solids and triggers are both taken off the body, which is then rebuilt without this
    // collider.
    if (BodyState* rb = c.body) {
        Erase(rb->solids, &c);
        Erase(rb->children, &c);
        Erase(rb->triggers, &c);
        // The body's shape still points at this collider's; it stays out until rebuilt.
        TakeOutOfWorld(*rb);
        QueueBody(*rb);
        c.body = nullptr;
    }
    TakeOutOfWorld(c);
    c.live = false;
    c.queued = false;
    c.childIndex = -1;
    Erase(_statics, &c);
    Erase(_dirtyColliders, &c);
}

void PhysicsWorld::ReleaseCollider(Collider& owner, PhysicsId id) {
    // The pairs hold plain collider pointers. They are removed before the id is checked, so a
    // collider without an entry leaves none behind for a later object at the same address.
    auto& ignored = _bullet->IgnoredPairs();
    ignored.erase(
        std::remove_if(ignored.begin(), ignored.end(),
                       [&](const auto& p) { return p.first == &owner || p.second == &owner; }),
        ignored.end());
    ColliderState* c = ColliderOf(id);
    if (!c || c->owner != &owner) return;
    RemoveCollider(*c);
    _colliderTable.Remove(id);
}

PhysicsId PhysicsWorld::AddJoint(Joint& owner, PhysicsId id) {
    JointState* found = JointOf(id);
    if (!found || found->owner != &owner) {
        auto state = std::make_unique<JointState>();
        state->owner = &owner;
        found = state.get();
        id = _jointTable.Add(std::move(state));
        found->id = id;
    }
    found->live = true;
    // Lets a joint that still cannot be built warn once more after being enabled again.
    found->warned = false;
    _joints.push_back(found);
    _jointsDirty = true;
    return id;
}

void PhysicsWorld::RemoveJoint(JointState& j) {
    if (!j.live) return;
    DestroyConstraint(j);
    j.live = false;
    Erase(_joints, &j);
}

void PhysicsWorld::ReleaseJoint(PhysicsId id) {
    JointState* j = JointOf(id);
    if (!j) return;
    RemoveJoint(*j);
    // RemoveJoint returns early for a disabled joint, so the constraint is dropped here as well.
    // When it is already gone this changes nothing.
    DestroyConstraint(*j);
    _jointTable.Remove(id);
}

void PhysicsWorld::RebuildJointLater(JointState& j) {
    // The joint stays in _joints without a constraint, which makes the next Flush build one from
    // its current settings.
    DestroyConstraint(j);
    _jointsDirty = true;
}

void PhysicsWorld::QueueBody(BodyState& rb) {
    // The queued flag keeps each body in the list once, however many changes arrive before the
    // Flush.
    if (rb.queued || !rb.live) return;
    rb.queued = true;
    _dirtyBodies.push_back(&rb);
}

void PhysicsWorld::QueueForce(BodyState& rb, const Vector3& force) {
    // A body joins the list with its first waiting push, so it is in there once. Nothing reaches
    // Bullet before the step.
    if (rb.pushes.empty()) _pushedBodies.push_back(&rb);
    rb.pushes.push_back({BodyPush::Kind::Force, ToBt(force)});
}

void PhysicsWorld::QueueVelocityChange(BodyState& rb, const Vector3& change, bool scaledByMass) {
    // Worked out now, from the mass and frozen axes the body has at the call, exactly as Bullet's
    // impulse would (the product in its order), so a later rebuild cannot change the push.
    const btRigidBody& body = *rb.body;
    // An impulse of (8, 8, 0) on a body of mass 4 with Y frozen becomes (8, 0, 0), then a change
    // of (2, 0, 0). Without scaledByMass the value already is a velocity and only the frozen axes
    // are taken out.
    btVector3 dv = ToBt(change) * body.getLinearFactor();
    if (scaledByMass) dv = dv * body.getInvMass();
    if (rb.pushes.empty()) _pushedBodies.push_back(&rb);
    rb.pushes.push_back({BodyPush::Kind::VelocityChange, dv});
}

void PhysicsWorld::ApplyPushes(BodyState& rb) {
    if (rb.pushes.empty()) return;
    btRigidBody& body = *rb.body;
    // A body taken out of the world for a rebuild keeps its velocity and force through it.
    if (rb.live && !rb.owner->IsKinematic()) {
        // Applied in the order of the calls. A force adds to Bullet's total for the coming step,
        // while a velocity change takes effect at once.
        for (const BodyPush& p : rb.pushes) {
            switch (p.kind) {
                case BodyPush::Kind::Force:
                    body.applyCentralForce(p.value);
                    break;
                case BodyPush::Kind::VelocityChange:
                    body.setLinearVelocity(body.getLinearVelocity() + p.value);
                    break;
            }
        }
        // A sleeping body is not integrated, so it is woken for the push to have an effect.
        body.activate(true);
    }
    // Reached for kinematic and disabled bodies too: their pushes are dropped, not saved for
    // later.
    rb.pushes.clear();
}

void PhysicsWorld::ApplyAllPushes() {
    for (BodyState* rb : _pushedBodies) {
        ApplyPushes(*rb);
        // SyncLoop read this velocity before the pushes; it is read again to include the velocity
        // changes. Forces show only after the step.
        if (rb->inWorld) rb->preStepVelocity = FromBt(rb->body->getLinearVelocity());
    }
    _pushedBodies.clear();
}

void PhysicsWorld::QueueCollider(ColliderState& c) {
    if (c.queued || !c.live) return;
    c.queued = true;
    _dirtyColliders.push_back(&c);
}

void PhysicsWorld::AttachmentChanged(ColliderState& c) {
    if (!c.live) return;
    // Also needed when a collider changes between solid and trigger, since ResolveAttachment is
    // where it is put into one list or the other.
    c.attachDirty = true;
    QueueCollider(c);
}

void PhysicsWorld::ShapeChanged(ColliderState& c) {
    // Set before the live check in MaterialChanged, so a change made while the collider is
    // disabled is not lost and the shape is rebuilt once it is enabled.
    c.shapeDirty = true;
    MaterialChanged(c);
}

void PhysicsWorld::MaterialChanged(ColliderState& c) {
    if (!c.live) return;
    // The body or the static object is added again with the new values; the shape is kept
    // unless it was marked dirty.
    if (c.body)
        QueueBody(*c.body);
    else
        QueueCollider(c);
}

// ---------------------------------------------------------------------------------------------
// Pending changes

void PhysicsWorld::Flush() {
    // Rebuilding calls into colliders and joints; should one of them cause another Flush, that
    // call returns instead of walking half-changed lists.
    if (_flushing) return;
    if (_dirtyColliders.empty() && _dirtyBodies.empty() && !_jointsDirty && !_filtersDirty) return;
    _flushing = true;
    // Goes first because it fills the two queues the rest of the function works through.
    if (_filtersDirty) {
        _filtersDirty = false;
        for (BodyState* rb : _bodies) QueueBody(*rb);
        for (ColliderState* c : _statics) QueueCollider(*c);
    }
    // Attachments are settled before anything is rebuilt, as they decide which colliders are
    // static and queue the bodies that gain or lose one.
    for (size_t i = 0; i < _dirtyColliders.size(); ++i)
        if (_dirtyColliders[i]->attachDirty) ResolveAttachment(*_dirtyColliders[i]);
    for (ColliderState* c : _dirtyColliders) {
        c->queued = false;
        // Colliders on a body are skipped here; they are brought in by that body's rebuild below.
        if (c->live && !c->body) RebuildStatic(*c);
    }
    _dirtyColliders.clear();
    for (size_t i = 0; i < _dirtyBodies.size(); ++i) {
        BodyState* rb = _dirtyBodies[i];
        rb->queued = false;
        if (rb->live) RebuildBody(*rb);
    }
    _dirtyBodies.clear();
    if (_jointsDirty) {
        // Cleared before the loop because BuildJoint sets it again for a joint that has to wait,
        // which is then tried at the next Flush. Joints come after the bodies since both ends must
        // be in the world.
        _jointsDirty = false;
        for (JointState* j : _joints)
            if (j->live && !j->inWorld) BuildJoint(*j);
    }
    // Done last, as RebuildBody may have changed the depth of a body.
    if (_bodiesUnsorted) SortBodies();
    _flushing = false;
}

void PhysicsWorld::ResolveAttachment(ColliderState& c) {
    c.attachDirty = false;
    BodyState* next = FindBody(*c.owner);
    if (BodyState* old = c.body) {
        Erase(old->solids, &c);
        Erase(old->children, &c);
        Erase(old->triggers, &c);
        // The old body's shape still includes this collider, so the body stays out until it is
        // rebuilt.
        TakeOutOfWorld(*old);
        QueueBody(*old);
    } else {
        Erase(_statics, &c);
    }
    // Must precede the reset of c.object below: Bullet would otherwise keep a pointer to a deleted
    // object.
    TakeOutOfWorld(c);
    c.body = next;
    c.childIndex = -1;
    if (next) {
        bool trigger = c.owner->IsTrigger();
        (trigger ? next->triggers : next->solids).push_back(&c);
        // A solid becomes part of the body's own shape and needs no object. A trigger keeps one of
        // its own that follows the body.
        if (!trigger) c.object.reset();
        TakeOutOfWorld(*next);
        QueueBody(*next);
    } else {
        _statics.push_back(&c);
    }
}

BodyState* PhysicsWorld::StateOf(const Rigidbody* rb) const {
    if (!rb) return nullptr;
    BodyState* s = Body(rb->_id);
    // Null for a missing, unregistered or disabled body, so callers need only one check.
    return s && s->owner == rb && s->live ? s : nullptr;
}

BodyState* PhysicsWorld::FindBody(const Collider& c) const {
    // Starts at the collider's own object and walks up to the nearest enabled body. A disabled one
    // is passed over in favour of the next above it.
    for (const Transform* t = &c.transform(); t; t = t->Parent())
        for (const auto& comp : t->gameObject().Components())
            if (BodyState* s = StateOf(dynamic_cast<Rigidbody*>(comp.get()))) return s;
    return nullptr;
}

bool PhysicsWorld::EnsureShape(ColliderState& c, bool dynamic) {
    Vector3 scale = ShapeWorldScale(*c.owner);
    // Compared with the values the shape was last built for, so a rebuild for another reason, such
    // as mass or layer, keeps the shape.
    if (c.shapeDirty || !NearlyEqual(scale, c.shapeScale) || c.shapeForDynamic != dynamic) {
        c.shape = c.owner->BuildShape(scale, dynamic);
        c.shapeScale = scale;
        c.shapeForDynamic = dynamic;
        c.shapeDirty = false;
    }
    // A collider may have no shape to give. The attempt is still recorded, so BuildShape is not
    // called again until the scale, the kind or the dirty mark changes.
    return c.shape != nullptr;
}

void PhysicsWorld::RebuildStatic(ColliderState& c) {
    TakeOutOfWorld(c);
    // Without a shape the collider stays in _statics but out of the world, and SyncLoop passes
    // over it.
    if (!EnsureShape(c, false)) return;
    AddStandalone(c);
    c.syncedVersion = c.owner->transform().Version();
}

void PhysicsWorld::RebuildBody(BodyState& rb) {
    // Bullet must not hold the body while its shape, mass and filter change, so it is taken out
    // and added again. Its velocity lives in the Bullet body and survives this.
    TakeOutOfWorld(rb);
    for (ColliderState* t : rb.triggers) TakeOutOfWorld(*t);
    const Rigidbody& owner = *rb.owner;
    Transform& tr = *rb.transform;
    btRigidBody& body = *rb.body;
    bool dynamic = !owner.IsKinematic();
    rb.scale = tr.LossyScale();
    // Bullet's frame has no scale, so the offset carries it: a centre of (0, 1, 0) on an object
    // scaled by 2 becomes (0, 2, 0).
    rb.comOffset = Vector3::Scale(owner.CenterOfMass(), rb.scale);
    rb.layer = owner.gameObject().Layer();
    SetDepth(rb, Depth(tr));
    rb.children.clear();
    for (ColliderState* c : rb.solids) {
        c->childIndex = -1;
        if (!EnsureShape(*c, dynamic)) continue;
        // The index in children is also the child's index in the compound, which UpdateCompound
        // depends on. Solids without a shape get -1 and take no slot.
        c->childIndex = static_cast<int>(rb.children.size());
        rb.children.push_back(c);
    }
    for (ColliderState* t : rb.triggers) EnsureShape(*t, false);
    // A dynamic body that is already placed keeps its simulated pose through a rebuild. New and
    // kinematic bodies start from their transforms.
    if (!rb.placed || !dynamic) {
        rb.simPosition = tr.Position();
        rb.simRotation = tr.Rotation();
        rb.syncedVersion = tr.Version();
    }
    if (!rb.placed) {
        rb.prevPosition = rb.simPosition;
        rb.prevRotation = rb.simRotation;
        rb.moved = false;
    }
    ComputeLocalPoses(rb);

    btCollisionShape* shape = &_bullet->EmptyShape();
    rb.compound.reset();
    // One centred collider on the body's own object can lend its shape directly. A collider on a
    // child, a shifted centre or an offset centre of mass needs a local pose, which only a
    // compound can hold.
    if (rb.children.size() == 1 && &rb.children[0]->owner->gameObject() == &owner.gameObject() &&
        IsZero(rb.children[0]->owner->LocalCenter()) && IsZero(rb.comOffset)) {
        shape = rb.children[0]->shape->shape.get();
    } else if (!rb.children.empty()) {
        rb.compound = std::make_unique<btCompoundShape>();
        for (ColliderState* c : rb.children)
            rb.compound->addChildShape(c->localPose, c->shape->shape.get());
        shape = rb.compound.get();
    }
    body.setCollisionShape(shape);
    // Follows setCollisionShape because the inertia is calculated from the shape just set.
    ApplyMassAndFlags(rb);

    btTransform frame = BodyFrame(rb);
    body.setWorldTransform(frame);
    // A kinematic body's velocity comes from the move since its last step pose; keep that pose.
    if (!rb.placed || dynamic) body.setInterpolationWorldTransform(frame);
    rb.placed = true;
    // The group is the layer's single bit, 8 for layer 3. A body without shapes gets mask 0: it
    // still falls and moves, but pairs with nothing.
    int group = static_cast<int>(1u << rb.layer);
    int mask = rb.children.empty() ? 0 : static_cast<int>(_layerMasks[rb.layer]);
    _bullet->World().addRigidBody(&body, group, mask);
    if (dynamic) {
        // Forced so that the rebuilt body is awake whatever state it was in, with its sleep timer
        // starting from zero. A kinematic body is kept from falling asleep, so that it goes on
        // pushing what it meets.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    } else {
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    rb.inWorld = true;
    rb.preStepVelocity = FromBt(body.getLinearVelocity());
    // Added after the body has its transform, since AddStandalone places a trigger relative to it.
    for (ColliderState* t : rb.triggers)
        if (t->shape) AddStandalone(*t);
    // A joint may have been waiting for this body to enter the world.
    if (!rb.joints.empty() || !_joints.empty()) _jointsDirty = true;
}

void PhysicsWorld::ApplyMassAndFlags(BodyState& rb) {
    const Rigidbody& owner = *rb.owner;
    btRigidBody& body = *rb.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    // Without this flag addRigidBody would give the body the world's gravity, even when UseGravity
    // is off.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (owner.IsKinematic()) {
        // Mass 0 marks a body static; the kinematic flag replaces that.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setGravity(btVector3(0, 0, 0));
    } else {
        btScalar mass = std::max(owner.Mass(), 1e-4f);
        btVector3 inertia;
        // With no shape to calculate from, the inertia of a solid unit cube is used, mass / 6 on
        // each axis: 0.5 for a mass of 3.
        if (rb.children.empty())
            inertia = btVector3(1, 1, 1) * (mass / 6);
        else
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
        // Set after setMassProps because Bullet stores gravity as a force, multiplied by the mass
        // at the time of this call.
        body.setGravity(owner.UseGravity() ? ToBt(_gravity) : btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
    body.setDamping(DampingFor(owner.Drag()), DampingFor(owner.AngularDrag()));
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    RigidbodyConstraints k = owner.Constraints();
    // A factor of 0 takes that world axis out of the solver's impulses and the applied forces,
    // which is how a frozen axis stays still.
    body.setLinearFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                    HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                    HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    // Continuous detection sweeps a sphere that fits inside every child shape.
    float radius = 0.0f;
    // The smallest child decides. Inner radii of 0.5 and 0.25 give 0.4 and 0.2, so 0.2 is used.
    // Zero here means that no radius has been taken yet.
    for (ColliderState* c : rb.children) {
        float r = 0.8f * c->owner->InnerRadius(c->shapeScale);
        radius = radius == 0.0f ? r : std::min(radius, r);
    }
    // The radius doubles as the threshold: Bullet sweeps the sphere only in steps where the body
    // moves further than this, and slower motion stays discrete.
    if (owner.CollisionDetection() != CollisionDetectionMode::Discrete && radius > 0.0f) {
        body.setCcdMotionThreshold(radius);
        body.setCcdSweptSphereRadius(radius);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    // A Bullet body has one friction and one restitution, so the first solid with a shape sets
    // them for the whole body.
    const Collider* first = rb.children.empty() ? nullptr : rb.children.front()->owner;
    body.setFriction(first ? first->Friction() : 0.6f);
    body.setRestitution(first ? first->Bounciness() : 0.0f);
    // The user pointer names a BodyState here and a ColliderState in AddStandalone; the tag in
    // index 2 tells which, so it has to be set along with the pointer.
    body.setUserPointer(&rb);
    body.setUserIndex(static_cast<int>(rb.pairId));
    body.setUserIndex2(kBodyObjectTag);
}

void PhysicsWorld::AddStandalone(ColliderState& c) {
    const Collider& owner = *c.owner;
    // A trigger of a body follows the body's frame; a static collider sits at its own pose.
    btTransform pose = c.body ? c.body->body->getWorldTransform() * c.localPose
                              : ShapeWorldPose(owner.transform(), owner.LocalCenter());
    // Needs c.shape to be set, which the callers check. The object is kept when the collider
    // leaves the world and is used again here.
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c.object;
    object.setCollisionShape(c.shape->shape.get());
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet then makes no pushing response against this object.
    if (owner.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setFriction(owner.Friction());
    object.setRestitution(owner.Bounciness());
    object.setUserPointer(&c);
    object.setUserIndex(static_cast<int>(c.pairId));
    object.setUserIndex2(kColliderObjectTag);
    c.layer = owner.gameObject().Layer();
    int group = static_cast<int>(1u << c.layer);
    // Triggers pair with nothing: only queries look at them.
    int mask = owner.IsTrigger() ? 0 : static_cast<int>(_layerMasks[c.layer]);
    _bullet->World().addCollisionObject(&object, group, mask);
    // Static objects are left asleep, so on their own they give Bullet no reason to process a
    // pair; an awake body touching them does.
    object.setActivationState(ISLAND_SLEEPING);
    c.inWorld = true;
}

void PhysicsWorld::TakeOutOfWorld(BodyState& rb) {
    if (!rb.inWorld) return;
    // Bullet must not hold a constraint whose body has left. The constraint object itself is kept,
    // so BuildJoint can add it again unchanged if the bodies are still the same.
    for (JointState* j : rb.joints)
        if (j->inWorld) {
            _bullet->World().removeConstraint(j->constraint.get());
            j->inWorld = false;
        }
    if (!rb.joints.empty()) _jointsDirty = true;
    _bullet->World().removeRigidBody(rb.body.get());
    rb.inWorld = false;
}

void PhysicsWorld::TakeOutOfWorld(ColliderState& c) {
    if (!c.inWorld) return;
    // Only the world lets go of the object; it stays with the collider for the next time it is
    // added.
    _bullet->World().removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsWorld::BuildJoint(JointState& j) {
    Joint& joint = *j.owner;
    BodyState* a = nullptr;
    for (const auto& comp : joint.gameObject().Components())
        if (BodyState* s = StateOf(dynamic_cast<Rigidbody*>(comp.get()))) a = s;
    Rigidbody* connected = joint.ConnectedBody();
    if (!a || a->owner == connected) {
        if (!j.warned)
            Log::Warning("Joint on '" + joint.gameObject().Name() +
                         (a ? "' is connected to its own body"
                            : "' needs an enabled Rigidbody on its object"));
        // Warned once, but the joint is tried again at each Flush, so it comes to life when a
        // suitable body is enabled later.
        j.warned = true;
        _jointsDirty = true;
        return;
    }
    // Null in two cases: nothing is connected, and the joint holds to the world, or the connected
    // body is disabled, and the joint waits below.
    BodyState* b = StateOf(connected);
    // Wait for both bodies to be in the world (the connected one may be disabled for now).
    if (!a->inWorld || (connected && (!b || !b->inWorld))) {
        _jointsDirty = true;
        return;
    }
    // A constraint kept from before is added again only if it joins the same two bodies; otherwise
    // it is built anew.
    if (j.constraint && (j.bodyA != a || j.bodyB != b)) DestroyConstraint(j);
    if (!j.constraint) {
        Vector3 axis = joint.Axis();
        Vector3 x = axis.SqrMagnitude() > 1e-12f ? axis.Normalized() : Vector3::Right();
        Vector3 y = joint.SecondaryAxis();
        // Takes the part along x out of the secondary axis to make the two perpendicular: with x =
        // (1, 0, 0), a secondary axis of (1, 1, 0) becomes (0, 1, 0).
        y = y - x * Vector3::Dot(x, y);
        // Nothing is left when the secondary axis is zero or parallel to x. Up replaces it, or
        // Forward when x is itself nearly vertical and Up would vanish the same way.
        if (y.SqrMagnitude() < 1e-8f)
            y = std::fabs(x.y) < 0.9f ? Vector3::Up() - x * x.y : Vector3::Forward() - x * x.z;
        y = y.Normalized();
        btVector3 bx = ToBt(x), by = ToBt(y), bz = bx.cross(by);
        // The constructor takes rows, so the three axes are laid out as columns.
        btMatrix3x3 basis(bx.x(), by.x(), bz.x(), bx.y(), by.y(), bz.y(), bx.z(), by.z(), bz.z());
        // Bullet measures from the centre of mass, so the offset comes off the scaled anchor: (0,
        // 1, 0) at scale 2 with an offset of (0, 0.5, 0) gives (0, 1.5, 0).
        Vector3 anchor = Vector3::Scale(joint.Anchor(), a->transform->LossyScale()) - a->comOffset;
        btTransform frameA(basis, ToBt(anchor));
        btTransform worldA = a->body->getWorldTransform();
        btTransform worldB = b ? b->body->getWorldTransform() : btTransform::getIdentity();
        // The same world frame seen from the other body, so the joint starts without any error at
        // the current poses. Without a second body worldB is the identity and the frame is a world
        // pose.
        btTransform frameB = worldB.inverse() * worldA * frameA;
        btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
        JointBuild build{*a->body, other, frameA, frameB, nullptr};
        joint.Build(build);
        j.constraint = std::move(build.constraint);
        j.bodyA = a;
        j.bodyB = b;
        // Each body lists the joint so that taking either of them out of the world also takes out
        // the constraint.
        a->joints.push_back(&j);
        if (b) b->joints.push_back(&j);
    }
    // Bullet's second argument turns collisions between the linked bodies off, hence the negation.
    _bullet->World().addConstraint(j.constraint.get(), !joint.EnableCollision());
    j.inWorld = true;
}

void PhysicsWorld::DestroyConstraint(JointState& j) {
    if (j.inWorld) _bullet->World().removeConstraint(j.constraint.get());
    j.inWorld = false;
    // Both bodies forget the joint before the pointers are cleared. A second call finds only null
    // pointers and changes nothing.
    if (j.bodyA) Erase(j.bodyA->joints, &j);
    if (j.bodyB) Erase(j.bodyB->joints, &j);
    j.bodyA = j.bodyB = nullptr;
    j.constraint.reset();
}

// ---------------------------------------------------------------------------------------------
// Poses

void PhysicsWorld::ComputeLocalPoses(BodyState& rb) {
    const Transform& t = *rb.transform;
    Quaternion q = t.Rotation();
    // Taken from the body's transform, not its simulated pose, so that body and colliders are read
    // at the same moment and their offsets fit together.
    btTransform inverse = btTransform(ToBt(q), ToBt(t.Position() + q * rb.comOffset)).inverse();
    rb.hasChildShapes = false;
    for (std::vector<ColliderState*>* list : {&rb.children, &rb.triggers})
        for (ColliderState* c : *list) {
            c->localPose = inverse * ShapeWorldPose(c->owner->transform(), c->owner->LocalCenter());
            c->syncedVersion = c->owner->transform().Version();
            // Tells SyncLoop whether there are shapes on other objects that can move on their own;
            // bodies without any skip that check.
            if (&c->owner->gameObject() != &rb.owner->gameObject()) rb.hasChildShapes = true;
        }
}

void PhysicsWorld::UpdateCompound(BodyState& rb) {
    if (!rb.compound) return;
    // The child indices match rb.children, as RebuildBody added them in that order. Passing false
    // puts off the bounds, which are then worked out once after the loop.
    for (size_t i = 0; i < rb.children.size(); ++i)
        rb.compound->updateChildTransform(static_cast<int>(i), rb.children[i]->localPose, false);
    rb.compound->recalculateLocalAabb();
}

bool PhysicsWorld::RefreshChildShapes(BodyState& rb) {
    // A change of scale needs new shapes: the body is rebuilt before the next step.
    for (std::vector<ColliderState*>* list : {&rb.children, &rb.triggers})
        for (ColliderState* c : *list)
            if (!NearlyEqual(ShapeWorldScale(*c->owner), c->shapeScale)) {
                QueueBody(rb);
                return false;
            }
    // Reached only when no scale has changed, so moving the existing shapes is enough.
    ComputeLocalPoses(rb);
    UpdateCompound(rb);
    return true;
}

void PhysicsWorld::TeleportBody(BodyState& rb) {
    Transform& t = *rb.transform;
    SetDepth(rb, Depth(t));
    // A new scale changes shapes and centre of mass, which takes a full rebuild at the next Flush.
    // The new pose is still taken over below.
    if (!NearlyEqual(t.LossyScale(), rb.scale))
        QueueBody(rb);
    else if (rb.hasChildShapes)
        RefreshChildShapes(rb);
    rb.simPosition = t.Position();
    rb.simRotation = t.Rotation();
    btRigidBody& body = *rb.body;
    btTransform frame = BodyFrame(rb);
    body.setWorldTransform(frame);
    // For a dynamic body the jump is no motion: the previous poses are set to the new one, so
    // nothing is blended or swept across it. A kinematic body keeps its old interpolation pose,
    // from which Bullet works out its velocity.
    if (!rb.owner->IsKinematic()) {
        body.setInterpolationWorldTransform(frame);
        rb.prevPosition = rb.simPosition;
        rb.prevRotation = rb.simRotation;
        rb.moved = false;
        body.activate(true);
    }
    // Refreshes the box at once, so a query before the next step finds the body at its new place.
    _bullet->World().updateSingleAabb(&body);
    FollowTriggers(rb);
    rb.syncedVersion = t.Version();
}

void PhysicsWorld::CheckChildShapes(BodyState& rb, uint64_t bodyVersion) {
    // A child moved with its body shares the body's version; a newer one was moved on its own.
    bool moved = false;
    for (std::vector<ColliderState*>* list : {&rb.children, &rb.triggers})
        for (ColliderState* c : *list) {
            uint64_t v = c->owner->transform().Version();
            // Three cases: equal to the body's version, it came along with the body; equal to its
            // own synced version, it has not changed; neither, it was moved separately and its
            // local pose is out of date.
            if (v != bodyVersion && v != c->syncedVersion) moved = true;
        }
    if (!moved || !RefreshChildShapes(rb)) return;
    btRigidBody& body = *rb.body;
    // A resting body may have lost its support or gained an overlap through the moved shape, so it
    // is woken.
    body.activate(true);
    _bullet->World().updateSingleAabb(&body);
    FollowTriggers(rb);
}

void PhysicsWorld::FollowTriggers(BodyState& rb) {
    const btTransform& frame = rb.body->getWorldTransform();
    // Triggers are separate objects in the Bullet world and do not move with the body by
    // themselves. Those without a shape are not in the world and are skipped.
    for (ColliderState* t : rb.triggers) {
        if (!t->inWorld) continue;
        t->object->setWorldTransform(frame * t->localPose);
        _bullet->World().updateSingleAabb(t->object.get());
    }
}

void PhysicsWorld::MoveStatic(ColliderState& c) {
    if (!NearlyEqual(ShapeWorldScale(*c.owner), c.shapeScale)) {
        // The pose is not written and syncedVersion stays old; RebuildStatic sets both along with
        // the new shape.
        c.shapeDirty = true;
        QueueCollider(c);
        return;
    }
    c.object->setWorldTransform(ShapeWorldPose(c.owner->transform(), c.owner->LocalCenter()));
    _bullet->World().updateSingleAabb(c.object.get());
    c.syncedVersion = c.owner->transform().Version();
}

void PhysicsWorld::SetDepth(BodyState& rb, int depth) {
    if (depth == rb.depth) return;
    rb.depth = depth;
    _bodiesUnsorted = true;
    // A body of the sorted front part changed its key: the next sort checks the whole list.
    if (rb.order <= _sortedThroughOrder) _sortedCount = 0;
}

void PhysicsWorld::SortBodies() {
    _bodiesUnsorted = false;
    auto before = [](const BodyState* a, const BodyState* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->order < b->order;
    };
    // The list is sorted up to the bodies enabled since (at the end, in enable order) or up to
    // one whose depth changed: only the rest is sorted and merged in, never the whole world.
    // Keys are unique, so the order is the one a full sort gives. The front part known sorted
    // since the last sort is not checked again.
    size_t from = _sortedCount > 0 ? std::min(_sortedCount, _bodies.size()) - 1 : 0;
    // Starts at the last element known to be sorted, so that it is compared with the first new
    // one. With five sorted and two added, checking begins at index 4.
    auto rest = std::is_sorted_until(_bodies.begin() + static_cast<std::ptrdiff_t>(from),
                                     _bodies.end(), before);
    _sortedCount = _bodies.size();
    // Covers each order number handed out so far. Bodies enabled later have larger ones, which is
    // how RemoveBody and SetDepth tell whether a body belongs to the sorted front part.
    _sortedThroughOrder = _nextOrder - 1;
    if (rest == _bodies.end()) return;
    // Depths 0, 1, 2 followed by a new 1 leave only the last to sort, and the merge moves it in as
    // 0, 1, 1, 2.
    std::sort(rest, _bodies.end(), before);
    std::inplace_merge(_bodies.begin(), rest, _bodies.end(), before);
}

void PhysicsWorld::SyncLoop(bool beforeStep) {
    for (BodyState* rb : _bodies) {
        if (!rb->inWorld) continue;
        // Only queued here: the caller's Flush adds the body again with the filter of its new
        // layer.
        if (rb->owner->gameObject().Layer() != rb->layer) QueueBody(*rb);
        uint64_t v = rb->transform->Version();
        // WriteBack records the version of its own writes, so any other version means that the
        // transform was moved from outside.
        if (v != rb->syncedVersion)
            TeleportBody(*rb);
        else if (rb->hasChildShapes)
            CheckChildShapes(*rb, v);
        // Notes the velocity from before the step, while it is still free of the step's
        // collisions.
        if (beforeStep) rb->preStepVelocity = FromBt(rb->body->getLinearVelocity());
    }
    for (ColliderState* c : _statics) {
        if (!c->inWorld) continue;
        // A rebuild reads the pose as well, so a collider that changed both layer and place needs
        // only this branch.
        if (c->owner->gameObject().Layer() != c->layer)
            QueueCollider(*c);
        else if (c->owner->transform().Version() != c->syncedVersion)
            MoveStatic(*c);
    }
    // A body moved to another parent may have a new depth. Sorting waits until the loop over the
    // list has ended.
    if (_bodiesUnsorted) SortBodies();
}

void PhysicsWorld::WriteBack() {
    // Parents come before children in the list, so a child's pose is written last.
    PoseWriter writer;
    for (BodyState* rb : _bodies) {
        // Kinematic bodies go the other way, from transform to Bullet, so nothing is read back for
        // them.
        if (!rb->inWorld || rb->owner->IsKinematic()) continue;
        const btRigidBody& body = *rb->body;
        if (!body.isActive()) {
            // On the first pass after falling asleep the previous pose catches up with the
            // simulated one, so PreRender stops blending; later passes find nothing to do.
            if (rb->moved) {
                rb->prevPosition = rb->simPosition;
                rb->prevRotation = rb->simRotation;
                rb->moved = false;
            }
            continue;
        }
        const btTransform& frame = body.getWorldTransform();
        Quaternion q = FromBt(frame.getRotation());
        Vector3 p = FromBt(frame.getOrigin());
        // Bullet's origin is the centre of mass; taking off the rotated offset gives the object's
        // own position, the reverse of BodyFrame.
        if (!IsZero(rb->comOffset)) p -= q * rb->comOffset;
        // The last pose moves down to make room for the new one, which gives PreRender its two
        // ends to blend between.
        rb->prevPosition = rb->simPosition;
        rb->prevRotation = rb->simRotation;
        rb->simPosition = p;
        rb->simRotation = q;
        rb->moved = true;
        writer.Write(*rb->transform, p, q);
        // Records this write as the simulation's own; otherwise the next SyncLoop would treat it
        // as a teleport.
        rb->syncedVersion = rb->transform->Version();
        if (!rb->triggers.empty()) FollowTriggers(*rb);
    }
    _aabbsStale = true;
}
