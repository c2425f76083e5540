#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

using bullet_math::FromBt;
using bullet_math::ToBt;

namespace {

// What a Bullet collision object stands for (its user index 2).
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// The step the drag conversion assumes (the engine's fixed step).
constexpr float kStep = 0.02f;
// Below these speeds for two seconds a body falls asleep (m/s, rad/s).
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.2f;
// Rays longer than this are cut (Bullet needs a finite end point).
constexpr float kMaxRayLength = 1e5f;

// Touching sides average their friction and bounciness.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Bullet damps by (1 - d)^dt per step; drag divides the velocity by (1 + drag·dt).
float DampingFor(float drag) {
    if (drag <= 0.0f) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + drag * kStep, -1.0f / kStep), 0.0f, 1.0f);
}

bool NearlyEqual(const Vector3& a, const Vector3& b) {
    auto near = [](float x, float y) {
        return std::fabs(x - y) <= 1e-5f * std::max(1.0f, std::fabs(x));
    };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

bool IsZero(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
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
        if (parent != _parent || parent->Version() != _version) {
            _parent = parent;
            _version = parent->Version();
            _inverse = Quaternion::Inverse(parent->Rotation());
            _origin = parent->Position();
            _scale = parent->LossyScale();
        }
        Vector3 local = _inverse * (p - _origin);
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

template <typename T>
void Erase(std::vector<T*>& v, T* item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

// Pairs pass the broadphase when their layers collide and at least one side is simulated.
class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

}  // namespace

// Bullet's dispatcher with the collider pairs of Physics::IgnoreCollision taken out.
class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* configuration, PhysicsWorld& world)
        : btCollisionDispatcher(configuration), _world(world) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        return _world._ignored.empty() || !_world.ShouldIgnore(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsResponse(a, b)) return false;
        return _world._ignored.empty() || !_world.ShouldIgnore(a, b);
    }

private:
    PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld() {
    for (uint32_t& m : _layerMasks) m = 0xFFFFFFFFu;
    // Process-wide Bullet settings: material values combine by averaging.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<PhysicsDispatcher>(_configuration.get(), *this);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                       _solver.get(), _configuration.get());
    _filter = std::make_unique<LayerFilter>();
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(ToBt(_gravity));
    // Sleeping and static objects keep their bounds; whoever moves them updates them.
    _world->setForceUpdateAllAabbs(false);
    _emptyShape = std::make_unique<btEmptyShape>();
    _lastStepTime = Engine::HasCurrent() ? Time::time() : 0.0f;
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the module goes; anything left lets go of the world.
    for (Joint* j : _joints) {
        if (j->_inWorld) _world->removeConstraint(j->_constraint.get());
        j->_inWorld = false;
        j->_constraint.reset();
        j->_live = false;
        j->_world = nullptr;
    }
    for (Rigidbody* rb : _bodies) {
        TakeOutOfWorld(*rb);
        for (std::vector<Collider*>* list : {&rb->_solids, &rb->_triggers})
            for (Collider* c : *list) {
                TakeOutOfWorld(*c);
                c->_live = false;
                c->_world = nullptr;
            }
        rb->_live = false;
        rb->_world = nullptr;
    }
    for (Collider* c : _statics) {
        TakeOutOfWorld(*c);
        c->_live = false;
        c->_world = nullptr;
    }
    for (Collider* c : _dirtyColliders) {
        c->_live = false;
        c->_world = nullptr;
    }
}

void PhysicsWorld::PhysicsStep(float dt) {
    // Hand-made moves first, so bodies and joints made now start from the current poses.
    SyncLoop(true);
    Flush();
    _world->stepSimulation(dt, 0);
    ++_steps;
    _lastStepTime = Time::time();
    WriteBack();
    GatherContacts();
    DispatchContacts();
}

void PhysicsWorld::PreRender() {
    if (_bodies.empty()) return;
    // Hand-made moves since the last step are taken now, so that whatever changes the drawn
    // poses cause later (children following a blended parent) cannot be mistaken for them.
    SyncLoop(false);
    Flush();
    float alpha = std::clamp((Time::time() - _lastStepTime) / Time::fixedDeltaTime(), 0.0f, 1.0f);
    Transform* last = nullptr;
    PoseWriter writer;
    for (Rigidbody* rb : _bodies) {
        if (!rb->_inWorld || rb->_isKinematic || !rb->_moved) continue;
        if (rb->_interpolation != RigidbodyInterpolation::Interpolate) continue;
        writer.Write(*rb->_transform,
                     Vector3::LerpUnclamped(rb->_prevPosition, rb->_simPosition, alpha),
                     Quaternion::Slerp(rb->_prevRotation, rb->_simRotation, alpha));
        rb->_drawn = true;
        last = rb->_transform;
    }
    // Versions only grow: anything changed after the last write here has a larger one.
    _posesDrawn = last != nullptr;
    if (last) _drawVersion = last->Version();
}

void PhysicsWorld::EndFrame() {
    if (!_posesDrawn) return;
    _posesDrawn = false;
    for (Rigidbody* rb : _bodies) rb->_userMoved = rb->_transform->Version() > _drawVersion;
    PoseWriter writer;
    for (Rigidbody* rb : _bodies) {
        if (!rb->_drawn) continue;
        rb->_drawn = false;
        if (!rb->_userMoved) writer.Write(*rb->_transform, rb->_simPosition, rb->_simRotation);
    }
    // Bodies nobody else touched are in step with their transforms again; the others are
    // picked up as teleports before the next step.
    for (Rigidbody* rb : _bodies)
        if (!rb->_userMoved && rb->_inWorld) rb->_syncedVersion = rb->_transform->Version();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    for (Rigidbody* rb : _bodies)
        if (rb->_inWorld && !rb->_isKinematic && rb->_useGravity)
            rb->_body->setGravity(ToBt(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0-31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        _layerMasks[a] &= ~bitB;
        _layerMasks[b] &= ~bitA;
    } else {
        _layerMasks[a] |= bitB;
        _layerMasks[b] |= bitA;
    }
    _filtersDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_layerMasks[a] & (1u << b)) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    auto it = std::find_if(_ignored.begin(), _ignored.end(), [&](const auto& p) {
        return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    });
    if (!ignore) {
        if (it != _ignored.end()) _ignored.erase(it);
        return;
    }
    if (it == _ignored.end()) _ignored.emplace_back(&a, &b);
    Flush();
    // Contacts already made between the two are dropped; the dispatcher refuses new ones.
    btCollisionObject* object =
        a._body ? static_cast<btCollisionObject*>(a._body->_body.get()) : a._object.get();
    if (object && object->getBroadphaseHandle())
        _world->getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                    _dispatcher.get());
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return std::any_of(_ignored.begin(), _ignored.end(), [&](const auto& p) {
        return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    });
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, bool includeTriggers, RaycastHit& hit) {
    std::vector<RaycastHit> hits;
    RayQuery(origin, direction, maxDistance, layerMask, includeTriggers, false, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 bool includeTriggers) {
    std::vector<RaycastHit> hits;
    RayQuery(origin, direction, maxDistance, layerMask, includeTriggers, true, hits);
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
    if (length < 1e-6f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    PrepareQuery();
    Vector3 dir = direction / length;
    float distance = std::min(maxDistance, kMaxRayLength);

    struct Sweep : btCollisionWorld::ConvexResultCallback {
        const PhysicsWorld* world;
        uint32_t mask;
        bool triggers;
        Collider* collider = nullptr;
        btVector3 point, normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return world->ObjectMayMatch(
                static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world->ColliderAt(r.m_hitCollisionObject, child);
            // Colliders the sphere starts in are not hits.
            if (!c || !world->QueryAccepts(*c, mask, triggers) || r.m_hitFraction <= 0)
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            collider = c;
            point = r.m_hitPointLocal;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } sweep;
    sweep.world = this;
    sweep.mask = layerMask;
    sweep.triggers = includeTriggers;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * distance));
    _world->convexSweepTest(&sphere, from, to, sweep, 0);
    if (!sweep.collider) return false;
    hit.point = FromBt(sweep.point);
    hit.normal = FromBt(sweep.normal.normalized());
    hit.distance = sweep.m_closestHitFraction * distance;
    hit.collider = sweep.collider;
    hit.rigidbody = sweep.collider->_body;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius,
                                                   uint32_t layerMask, bool includeTriggers) {
    std::vector<Collider*> out;
    if (!(radius > 0.0f)) return out;
    PrepareQuery();

    struct Candidates : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* proxy) override {
            objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } candidates;
    btVector3 c = ToBt(centre), r(radius, radius, radius);
    _broadphase->aabbTest(c - r, c + r, candidates);

    struct Touches : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* world;
        const btCollisionObject* target;
        std::vector<Collider*>* found;
        uint32_t mask;
        bool triggers;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            if (cp.getDistance() > 0) return 0;
            bool targetIsFirst = w0->getCollisionObject() == target;
            Collider* col = world->ColliderAt(target, targetIsFirst ? index0 : index1);
            if (col && world->QueryAccepts(*col, mask, triggers)) found->push_back(col);
            return 0;
        }
    } touches;
    touches.world = this;
    touches.found = &out;
    touches.mask = layerMask;
    touches.triggers = includeTriggers;

    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    for (btCollisionObject* object : candidates.objects) {
        if (!ObjectMayMatch(object, layerMask, includeTriggers)) continue;
        touches.target = object;
        _world->contactPairTest(&probe, object, touches);
    }
    std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) {
        return x->InstanceId() < y->InstanceId();
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void PhysicsWorld::SyncTransforms() {
    PrepareQuery();
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (!rb._body) {
        btRigidBody::btRigidBodyConstructionInfo info(std::max(rb._mass, 1e-4f), nullptr,
                                                      _emptyShape.get(), btVector3(1, 1, 1));
        rb._body = std::make_unique<btRigidBody>(info);
    }
    rb._live = true;
    rb._placed = false;
    rb._moved = false;
    rb._drawn = false;
    rb._order = _nextOrder++;
    rb._pairId = _nextPairId++;
    rb._layer = rb.gameObject().Layer();
    rb._depth = Depth(*rb._transform);
    rb._body->setLinearVelocity(btVector3(0, 0, 0));
    rb._body->setAngularVelocity(btVector3(0, 0, 0));
    rb._body->clearForces();
    _bodies.push_back(&rb);
    _bodiesUnsorted = true;
    // Colliders below that belonged to a body further up (or were static) move to this one.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->_live) {
            c->_attachDirty = true;
            QueueCollider(*c);
        }
    QueueBody(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (!rb._live) return;
    if (rb._drawn) {
        PoseWriter().Write(*rb._transform, rb._simPosition, rb._simRotation);
        rb._drawn = false;
    }
    TakeOutOfWorld(rb);
    for (Joint* j : std::vector<Joint*>(rb._joints)) DestroyConstraint(*j);
    rb._joints.clear();
    for (std::vector<Collider*>* list : {&rb._solids, &rb._triggers})
        for (Collider* c : *list) {
            TakeOutOfWorld(*c);
            c->_body = nullptr;
            c->_childIndex = -1;
            if (c->_live) {
                c->_attachDirty = true;
                QueueCollider(*c);
            }
        }
    rb._solids.clear();
    rb._children.clear();
    rb._triggers.clear();
    rb._body->setCollisionShape(_emptyShape.get());
    rb._compound.reset();
    rb._live = false;
    rb._placed = false;
    rb._queued = false;
    Erase(_bodies, &rb);
    Erase(_dirtyBodies, &rb);
}

void PhysicsWorld::AddCollider(Collider& c) {
    c._live = true;
    c._pairId = _nextPairId++;
    c._attachDirty = true;
    c._body = nullptr;
    QueueCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c._live) return;
    if (Rigidbody* rb = c._body) {
        Erase(rb->_solids, &c);
        Erase(rb->_children, &c);
        Erase(rb->_triggers, &c);
        // The body's shape still points at this collider's; it stays out until rebuilt.
        TakeOutOfWorld(*rb);
        QueueBody(*rb);
        c._body = nullptr;
    }
    TakeOutOfWorld(c);
    c._live = false;
    c._queued = false;
    c._childIndex = -1;
    Erase(_statics, &c);
    Erase(_dirtyColliders, &c);
}

void PhysicsWorld::ForgetCollider(Collider& c) {
    _ignored.erase(std::remove_if(_ignored.begin(), _ignored.end(),
                                  [&](const auto& p) { return p.first == &c || p.second == &c; }),
                   _ignored.end());
}

void PhysicsWorld::AddJoint(Joint& j) {
    j._live = true;
    j._warned = false;
    _joints.push_back(&j);
    _jointsDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (!j._live) return;
    DestroyConstraint(j);
    j._live = false;
    Erase(_joints, &j);
}

void PhysicsWorld::RebuildJointLater(Joint& j) {
    DestroyConstraint(j);
    _jointsDirty = true;
}

void PhysicsWorld::QueueBody(Rigidbody& rb) {
    if (rb._queued || !rb._live) return;
    rb._queued = true;
    _dirtyBodies.push_back(&rb);
}

void PhysicsWorld::QueueCollider(Collider& c) {
    if (c._queued || !c._live) return;
    c._queued = true;
    _dirtyColliders.push_back(&c);
}

// ---------------------------------------------------------------------------------------------
// Pending changes

void PhysicsWorld::Flush() {
    if (_flushing) return;
    if (_dirtyColliders.empty() && _dirtyBodies.empty() && !_jointsDirty && !_filtersDirty) return;
    _flushing = true;
    if (_filtersDirty) {
        _filtersDirty = false;
        for (Rigidbody* rb : _bodies) QueueBody(*rb);
        for (Collider* c : _statics) QueueCollider(*c);
    }
    for (size_t i = 0; i < _dirtyColliders.size(); ++i)
        if (_dirtyColliders[i]->_attachDirty) ResolveAttachment(*_dirtyColliders[i]);
    for (Collider* c : _dirtyColliders) {
        c->_queued = false;
        if (c->_live && !c->_body) RebuildStatic(*c);
    }
    _dirtyColliders.clear();
    for (size_t i = 0; i < _dirtyBodies.size(); ++i) {
        Rigidbody* rb = _dirtyBodies[i];
        rb->_queued = false;
        if (rb->_live) RebuildBody(*rb);
    }
    _dirtyBodies.clear();
    if (_jointsDirty) {
        _jointsDirty = false;
        for (Joint* j : _joints)
            if (j->_live && !j->_inWorld) BuildJoint(*j);
    }
    if (_bodiesUnsorted) SortBodies();
    _flushing = false;
}

void PhysicsWorld::ResolveAttachment(Collider& c) {
    c._attachDirty = false;
    Rigidbody* next = FindBody(c);
    if (Rigidbody* old = c._body) {
        Erase(old->_solids, &c);
        Erase(old->_children, &c);
        Erase(old->_triggers, &c);
        TakeOutOfWorld(*old);
        QueueBody(*old);
    } else {
        Erase(_statics, &c);
    }
    TakeOutOfWorld(c);
    c._body = next;
    c._childIndex = -1;
    if (next) {
        (c._isTrigger ? next->_triggers : next->_solids).push_back(&c);
        if (!c._isTrigger) c._object.reset();
        TakeOutOfWorld(*next);
        QueueBody(*next);
    } else {
        _statics.push_back(&c);
    }
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->Parent())
        for (const auto& comp : t->gameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_live) return rb;
    return nullptr;
}

bool PhysicsWorld::EnsureShape(Collider& c, bool dynamic) {
    Vector3 scale = c.WorldScale();
    if (c._shapeDirty || !NearlyEqual(scale, c._shapeScale) || c._shapeForDynamic != dynamic) {
        c._shape = c.BuildShape(scale, dynamic);
        c._shapeScale = scale;
        c._shapeForDynamic = dynamic;
        c._shapeDirty = false;
    }
    return c._shape != nullptr;
}

void PhysicsWorld::RebuildStatic(Collider& c) {
    TakeOutOfWorld(c);
    if (!EnsureShape(c, false)) return;
    AddStandalone(c, c.WorldPose());
    c._syncedVersion = c.transform().Version();
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    TakeOutOfWorld(rb);
    for (Collider* t : rb._triggers) TakeOutOfWorld(*t);
    Transform& tr = *rb._transform;
    btRigidBody& body = *rb._body;
    bool dynamic = !rb._isKinematic;
    rb._scale = tr.LossyScale();
    rb._comOffset = Vector3::Scale(rb._centerOfMass, rb._scale);
    rb._layer = rb.gameObject().Layer();
    int depth = Depth(tr);
    if (depth != rb._depth) {
        rb._depth = depth;
        _bodiesUnsorted = true;
    }
    rb._children.clear();
    for (Collider* c : rb._solids) {
        c->_childIndex = -1;
        if (!EnsureShape(*c, dynamic)) continue;
        c->_childIndex = static_cast<int>(rb._children.size());
        rb._children.push_back(c);
    }
    for (Collider* t : rb._triggers) EnsureShape(*t, false);
    if (!rb._placed || rb._isKinematic) {
        rb._simPosition = tr.Position();
        rb._simRotation = tr.Rotation();
        rb._syncedVersion = tr.Version();
    }
    if (!rb._placed) {
        rb._prevPosition = rb._simPosition;
        rb._prevRotation = rb._simRotation;
        rb._moved = false;
    }
    ComputeLocalPoses(rb);

    btCollisionShape* shape = _emptyShape.get();
    rb._compound.reset();
    if (rb._children.size() == 1 && &rb._children[0]->gameObject() == &rb.gameObject() &&
        IsZero(rb._children[0]->LocalCenter()) && IsZero(rb._comOffset)) {
        shape = rb._children[0]->_shape.get();
    } else if (!rb._children.empty()) {
        rb._compound = std::make_unique<btCompoundShape>();
        for (Collider* c : rb._children)
            rb._compound->addChildShape(c->_localPose, c->_shape.get());
        shape = rb._compound.get();
    }
    body.setCollisionShape(shape);
    ApplyMassAndFlags(rb);

    btTransform frame = BodyFrame(rb);
    body.setWorldTransform(frame);
    // A kinematic body's velocity comes from the move since its last step pose; keep that pose.
    if (!rb._placed || dynamic) body.setInterpolationWorldTransform(frame);
    rb._placed = true;
    int group = static_cast<int>(1u << rb._layer);
    int mask = rb._children.empty() ? 0 : static_cast<int>(_layerMasks[rb._layer]);
    _world->addRigidBody(&body, group, mask);
    if (dynamic) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    } else {
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    rb._inWorld = true;
    rb._preStepVelocity = FromBt(body.getLinearVelocity());
    for (Collider* t : rb._triggers)
        if (t->_shape) AddStandalone(*t, frame * t->_localPose);
    if (!rb._joints.empty() || !_joints.empty()) _jointsDirty = true;
}

void PhysicsWorld::ApplyMassAndFlags(Rigidbody& rb) {
    btRigidBody& body = *rb._body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb._isKinematic) {
        // Mass 0 marks a body static; the kinematic flag replaces that.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setGravity(btVector3(0, 0, 0));
    } else {
        btScalar mass = std::max(rb._mass, 1e-4f);
        btVector3 inertia;
        if (rb._children.empty())
            inertia = btVector3(1, 1, 1) * (mass / 6);
        else
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
        body.setGravity(rb._useGravity ? ToBt(_gravity) : btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
    body.setDamping(DampingFor(rb._drag), DampingFor(rb._angularDrag));
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    RigidbodyConstraints k = rb.Constraints();
    body.setLinearFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                    HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                    HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    // Continuous detection sweeps a sphere that fits inside every child shape.
    float radius = 0.0f;
    for (Collider* c : rb._children) {
        float r = 0.8f * c->InnerRadius(c->_shapeScale);
        radius = radius == 0.0f ? r : std::min(radius, r);
    }
    if (rb._collisionDetection != CollisionDetectionMode::Discrete && radius > 0.0f) {
        body.setCcdMotionThreshold(radius);
        body.setCcdSweptSphereRadius(radius);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    Collider* first = rb._children.empty() ? nullptr : rb._children.front();
    body.setFriction(first ? first->_friction : 0.6f);
    body.setRestitution(first ? first->_bounciness : 0.0f);
    body.setUserPointer(&rb);
    body.setUserIndex(static_cast<int>(rb._pairId));
    body.setUserIndex2(kBodyTag);
}

void PhysicsWorld::AddStandalone(Collider& c, const btTransform& pose) {
    if (!c._object) c._object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c._object;
    object.setCollisionShape(c._shape.get());
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setFriction(c._friction);
    object.setRestitution(c._bounciness);
    object.setUserPointer(&c);
    object.setUserIndex(static_cast<int>(c._pairId));
    object.setUserIndex2(kColliderTag);
    c._layer = c.gameObject().Layer();
    int group = static_cast<int>(1u << c._layer);
    // Triggers pair with nothing: only queries look at them.
    int mask = c._isTrigger ? 0 : static_cast<int>(_layerMasks[c._layer]);
    _world->addCollisionObject(&object, group, mask);
    object.setActivationState(ISLAND_SLEEPING);
    c._inWorld = true;
}

void PhysicsWorld::TakeOutOfWorld(Rigidbody& rb) {
    if (!rb._inWorld) return;
    for (Joint* j : rb._joints)
        if (j->_inWorld) {
            _world->removeConstraint(j->_constraint.get());
            j->_inWorld = false;
        }
    if (!rb._joints.empty()) _jointsDirty = true;
    _world->removeRigidBody(rb._body.get());
    rb._inWorld = false;
}

void PhysicsWorld::TakeOutOfWorld(Collider& c) {
    if (!c._inWorld) return;
    _world->removeCollisionObject(c._object.get());
    c._inWorld = false;
}

void PhysicsWorld::BuildJoint(Joint& j) {
    Rigidbody* a = nullptr;
    for (const auto& comp : j.gameObject().Components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_live) a = rb;
    Rigidbody* b = j._connectedBody.Get();
    if (!a || a == b) {
        if (!j._warned)
            Log::Warning("Joint on '" + j.gameObject().Name() +
                         (a ? "' is connected to its own body"
                            : "' needs an enabled Rigidbody on its object"));
        j._warned = true;
        _jointsDirty = true;
        return;
    }
    // Wait for both bodies to be in the world (the connected one may be disabled for now).
    if (!a->_inWorld || (b && (!b->_live || !b->_inWorld))) {
        _jointsDirty = true;
        return;
    }
    if (j._constraint && (j._bodyA != a || j._bodyB != b)) DestroyConstraint(j);
    if (!j._constraint) {
        Vector3 x = j._axis.SqrMagnitude() > 1e-12f ? j._axis.Normalized() : Vector3::Right();
        Vector3 y = j.SecondaryAxis();
        y = y - x * Vector3::Dot(x, y);
        if (y.SqrMagnitude() < 1e-8f)
            y = std::fabs(x.y) < 0.9f ? Vector3::Up() - x * x.y : Vector3::Forward() - x * x.z;
        y = y.Normalized();
        btVector3 bx = ToBt(x), by = ToBt(y), bz = bx.cross(by);
        btMatrix3x3 basis(bx.x(), by.x(), bz.x(), bx.y(), by.y(), bz.y(), bx.z(), by.z(), bz.z());
        Vector3 anchor = Vector3::Scale(j._anchor, a->_transform->LossyScale()) - a->_comOffset;
        btTransform frameA(basis, ToBt(anchor));
        btTransform worldA = a->_body->getWorldTransform();
        btTransform worldB = b ? b->_body->getWorldTransform() : btTransform::getIdentity();
        btTransform frameB = worldB.inverse() * worldA * frameA;
        btRigidBody& other = b ? *b->_body : btTypedConstraint::getFixedBody();
        j._constraint = j.Build(*a->_body, other, frameA, frameB);
        j._bodyA = a;
        j._bodyB = b;
        a->_joints.push_back(&j);
        if (b) b->_joints.push_back(&j);
    }
    _world->addConstraint(j._constraint.get(), !j._enableCollision);
    j._inWorld = true;
}

void PhysicsWorld::DestroyConstraint(Joint& j) {
    if (j._inWorld) _world->removeConstraint(j._constraint.get());
    j._inWorld = false;
    if (j._bodyA) Erase(j._bodyA->_joints, &j);
    if (j._bodyB) Erase(j._bodyB->_joints, &j);
    j._bodyA = j._bodyB = nullptr;
    j._constraint.reset();
}

// ---------------------------------------------------------------------------------------------
// Poses

btTransform PhysicsWorld::BodyFrame(const Rigidbody& rb) const {
    return btTransform(ToBt(rb._simRotation),
                       ToBt(rb._simPosition + rb._simRotation * rb._comOffset));
}

void PhysicsWorld::ComputeLocalPoses(Rigidbody& rb) {
    const Transform& t = *rb._transform;
    Quaternion q = t.Rotation();
    btTransform inverse = btTransform(ToBt(q), ToBt(t.Position() + q * rb._comOffset)).inverse();
    rb._hasChildShapes = false;
    for (std::vector<Collider*>* list : {&rb._children, &rb._triggers})
        for (Collider* c : *list) {
            c->_localPose = inverse * c->WorldPose();
            c->_syncedVersion = c->transform().Version();
            if (&c->gameObject() != &rb.gameObject()) rb._hasChildShapes = true;
        }
}

void PhysicsWorld::UpdateCompound(Rigidbody& rb) {
    if (!rb._compound) return;
    for (size_t i = 0; i < rb._children.size(); ++i)
        rb._compound->updateChildTransform(static_cast<int>(i), rb._children[i]->_localPose, false);
    rb._compound->recalculateLocalAabb();
}

bool PhysicsWorld::RefreshChildShapes(Rigidbody& rb) {
    // A change of scale needs new shapes: the body is rebuilt before the next step.
    for (std::vector<Collider*>* list : {&rb._children, &rb._triggers})
        for (Collider* c : *list)
            if (!NearlyEqual(c->WorldScale(), c->_shapeScale)) {
                QueueBody(rb);
                return false;
            }
    ComputeLocalPoses(rb);
    UpdateCompound(rb);
    return true;
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
    Transform& t = *rb._transform;
    int depth = Depth(t);
    if (depth != rb._depth) {
        rb._depth = depth;
        _bodiesUnsorted = true;
    }
    if (!NearlyEqual(t.LossyScale(), rb._scale))
        QueueBody(rb);
    else if (rb._hasChildShapes)
        RefreshChildShapes(rb);
    rb._simPosition = t.Position();
    rb._simRotation = t.Rotation();
    btRigidBody& body = *rb._body;
    btTransform frame = BodyFrame(rb);
    body.setWorldTransform(frame);
    if (!rb._isKinematic) {
        body.setInterpolationWorldTransform(frame);
        rb._prevPosition = rb._simPosition;
        rb._prevRotation = rb._simRotation;
        rb._moved = false;
        body.activate(true);
    }
    _world->updateSingleAabb(&body);
    FollowTriggers(rb, frame);
    rb._syncedVersion = t.Version();
}

void PhysicsWorld::CheckChildShapes(Rigidbody& rb, uint64_t bodyVersion) {
    // A child moved with its body shares the body's version; a newer one was moved on its own.
    bool moved = false;
    for (std::vector<Collider*>* list : {&rb._children, &rb._triggers})
        for (Collider* c : *list) {
            uint64_t v = c->transform().Version();
            if (v != bodyVersion && v != c->_syncedVersion) moved = true;
        }
    if (!moved || !RefreshChildShapes(rb)) return;
    btRigidBody& body = *rb._body;
    body.activate(true);
    _world->updateSingleAabb(&body);
    FollowTriggers(rb, body.getWorldTransform());
}

void PhysicsWorld::FollowTriggers(Rigidbody& rb, const btTransform& frame) {
    for (Collider* t : rb._triggers) {
        if (!t->_inWorld) continue;
        t->_object->setWorldTransform(frame * t->_localPose);
        _world->updateSingleAabb(t->_object.get());
    }
}

void PhysicsWorld::MoveStatic(Collider& c) {
    if (!NearlyEqual(c.WorldScale(), c._shapeScale)) {
        c._shapeDirty = true;
        QueueCollider(c);
        return;
    }
    c._object->setWorldTransform(c.WorldPose());
    _world->updateSingleAabb(c._object.get());
    c._syncedVersion = c.transform().Version();
}

void PhysicsWorld::SortBodies() {
    std::sort(_bodies.begin(), _bodies.end(), [](const Rigidbody* a, const Rigidbody* b) {
        return a->_depth != b->_depth ? a->_depth < b->_depth : a->_order < b->_order;
    });
    _bodiesUnsorted = false;
}

void PhysicsWorld::SyncLoop(bool beforeStep) {
    for (Rigidbody* rb : _bodies) {
        if (!rb->_inWorld) continue;
        if (rb->gameObject().Layer() != rb->_layer) QueueBody(*rb);
        uint64_t v = rb->_transform->Version();
        if (v != rb->_syncedVersion)
            TeleportBody(*rb);
        else if (rb->_hasChildShapes)
            CheckChildShapes(*rb, v);
        if (beforeStep) rb->_preStepVelocity = FromBt(rb->_body->getLinearVelocity());
    }
    for (Collider* c : _statics) {
        if (!c->_inWorld) continue;
        if (c->gameObject().Layer() != c->_layer)
            QueueCollider(*c);
        else if (c->transform().Version() != c->_syncedVersion)
            MoveStatic(*c);
    }
    if (_bodiesUnsorted) SortBodies();
}

void PhysicsWorld::WriteBack() {
    // Parents come before children in the list, so a child's pose is written last.
    PoseWriter writer;
    for (Rigidbody* rb : _bodies) {
        if (!rb->_inWorld || rb->_isKinematic) continue;
        const btRigidBody& body = *rb->_body;
        if (!body.isActive()) {
            if (rb->_moved) {
                rb->_prevPosition = rb->_simPosition;
                rb->_prevRotation = rb->_simRotation;
                rb->_moved = false;
            }
            continue;
        }
        const btTransform& frame = body.getWorldTransform();
        Quaternion q = FromBt(frame.getRotation());
        Vector3 p = FromBt(frame.getOrigin());
        if (!IsZero(rb->_comOffset)) p -= q * rb->_comOffset;
        rb->_prevPosition = rb->_simPosition;
        rb->_prevRotation = rb->_simRotation;
        rb->_simPosition = p;
        rb->_simRotation = q;
        rb->_moved = true;
        writer.Write(*rb->_transform, p, q);
        rb->_syncedVersion = rb->_transform->Version();
        if (!rb->_triggers.empty()) FollowTriggers(*rb, frame);
    }
    _aabbsStale = true;
}

// ---------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::GatherContacts() {
    PairTable& now = _touching[_current ^ 1];
    const PairTable& before = _touching[_current];
    now.Clear();
    _pending.clear();
    int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        int ia = a->getUserIndex(), ib = b->getUserIndex();
        if (ia <= 0 || ib <= 0) continue;
        uint64_t lo = static_cast<uint64_t>(std::min(ia, ib)),
                 hi = static_cast<uint64_t>(std::max(ia, ib));
        uint64_t key = (lo << 32) | hi;
        // A pair starts touching when the surfaces meet or the solver pushes them apart, and
        // keeps touching while its manifold holds points, so a resting contact that hovers at
        // the surface does not start again and again.
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            touching = p.getDistance() <= 0 || p.getAppliedImpulse() > 0;
        }
        bool wasTouching = before.Contains(key);
        if (!touching && !wasTouching) continue;
        bool inserted;
        int& slot = now.Insert(key, inserted);
        if (inserted) {
            if (wasTouching) continue;
            _pending.emplace_back();
            slot = static_cast<int>(_pending.size());
            StartPending(_pending.back(), a, b);
        } else if (slot == 0) {
            continue;
        }
        // A pair can have several manifolds (one per child of a compound): they add up.
        AddManifold(_pending[static_cast<size_t>(slot - 1)], *m);
    }
    _current ^= 1;
}

void PhysicsWorld::StartPending(PendingContact& e, const btCollisionObject* a,
                                const btCollisionObject* b) const {
    e.objectOfA = a;
    e.bodyA = BodyOf(a);
    e.bodyB = BodyOf(b);
    auto velocity = [](const Rigidbody* rb) {
        if (!rb) return Vector3{};
        return rb->_isKinematic ? FromBt(rb->_body->getLinearVelocity()) : rb->_preStepVelocity;
    };
    e.velocityA = velocity(e.bodyA);
    e.velocityB = velocity(e.bodyB);
}

void PhysicsWorld::AddManifold(PendingContact& e, const btPersistentManifold& m) const {
    bool swapped = m.getBody0() != e.objectOfA;
    btVector3 total(0, 0, 0);
    for (int k = 0; k < m.getNumContacts(); ++k) {
        const btManifoldPoint& p = m.getContactPoint(k);
        if (!(p.getDistance() <= 0 || p.getAppliedImpulse() > 0)) continue;
        // The solver pushes body 0 along the normal (which points from body 1 to body 0) and
        // along the friction directions; body 1 gets the opposite.
        total += p.m_normalWorldOnB * p.getAppliedImpulse();
        if (p.m_appliedImpulseLateral1 != 0)
            total += p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1;
        if (p.m_appliedImpulseLateral2 != 0)
            total += p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2;
        RawContact rc;
        rc.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
        rc.normalOnB = FromBt(p.m_normalWorldOnB);
        rc.distance = p.getDistance();
        rc.colliderA = ColliderAt(m.getBody0(), p.m_index0);
        rc.colliderB = ColliderAt(m.getBody1(), p.m_index1);
        if (swapped) {
            rc.normalOnB = -rc.normalOnB;
            std::swap(rc.colliderA, rc.colliderB);
        }
        if (!e.colliderA) e.colliderA = rc.colliderA;
        if (!e.colliderB) e.colliderB = rc.colliderB;
        e.contacts.push_back(rc);
    }
    e.impulseOnA += swapped ? -FromBt(total) : FromBt(total);
    if (!e.objectA)
        e.objectA =
            e.bodyA ? &e.bodyA->gameObject() : (e.colliderA ? &e.colliderA->gameObject() : nullptr);
    if (!e.objectB)
        e.objectB =
            e.bodyB ? &e.bodyB->gameObject() : (e.colliderB ? &e.colliderB->gameObject() : nullptr);
}

void PhysicsWorld::DispatchContacts() {
    // Callbacks may add, remove or change anything; the list was copied out of Bullet first,
    // and components are only freed at the end of the frame.
    for (size_t i = 0; i < _pending.size(); ++i) {
        const PendingContact& e = _pending[i];
        if (!e.objectA || !e.objectB) continue;
        FillCollision(e, true);
        Deliver(*e.objectA, _collision);
        FillCollision(e, false);
        Deliver(*e.objectB, _collision);
    }
}

void PhysicsWorld::FillCollision(const PendingContact& e, bool forA) {
    Collision& c = _collision;
    c.collider = forA ? e.colliderB : e.colliderA;
    c.rigidbody = forA ? e.bodyB : e.bodyA;
    c.gameObject = forA ? e.objectB : e.objectA;
    c.relativeVelocity = forA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    c.impulse = forA ? e.impulseOnA : -e.impulseOnA;
    c.contacts.clear();
    for (const RawContact& rc : e.contacts) {
        ContactPoint p;
        p.point = rc.point;
        p.normal = forA ? rc.normalOnB : -rc.normalOnB;
        p.separation = rc.distance;
        p.thisCollider = forA ? rc.colliderA : rc.colliderB;
        p.otherCollider = forA ? rc.colliderB : rc.colliderA;
        c.contacts.push_back(p);
    }
}

void PhysicsWorld::Deliver(GameObject& target, const Collision& collision) {
    _recipients.clear();
    for (const auto& comp : target.Components()) _recipients.push_back(comp.get());
    const Component* transform = &target.transform();
    for (Component* comp : _recipients) {
        if (comp == transform || comp->IsDestroyQueued() || !comp->IsActiveAndEnabled()) continue;
        comp->OnCollisionEnter(collision);
    }
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* object) const {
    return object->getUserIndex2() == kBodyTag ? static_cast<Rigidbody*>(object->getUserPointer())
                                               : nullptr;
}

Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex2() == kColliderTag)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex2() != kBodyTag) return nullptr;
    const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
    if (rb->_children.empty()) return nullptr;
    if (rb->_compound && childIndex >= 0 && childIndex < static_cast<int>(rb->_children.size()))
        return rb->_children[static_cast<size_t>(childIndex)];
    return rb->_children.front();
}

bool PhysicsWorld::ShouldIgnore(const btCollisionObject* a, const btCollisionObject* b) const {
    auto holds = [this](const btCollisionObject* o, const Collider* c) {
        if (const Rigidbody* rb = BodyOf(o))
            return std::find(rb->_children.begin(), rb->_children.end(), c) != rb->_children.end();
        return o->getUserPointer() == c;
    };
    for (const auto& [x, y] : _ignored)
        if ((holds(a, x) && holds(b, y)) || (holds(a, y) && holds(b, x))) return true;
    return false;
}

bool PhysicsWorld::QueryAccepts(const Collider& c, uint32_t layerMask, bool includeTriggers) const {
    if (!c._live || (c._isTrigger && !includeTriggers)) return false;
    return (layerMask >> c.gameObject().Layer()) & 1u;
}

bool PhysicsWorld::ObjectMayMatch(const btCollisionObject* object, uint32_t layerMask,
                                  bool includeTriggers) const {
    if (const Rigidbody* rb = BodyOf(object)) {
        for (const Collider* c : rb->_children)
            if (QueryAccepts(*c, layerMask, includeTriggers)) return true;
        return false;
    }
    if (object->getUserIndex2() != kColliderTag) return false;
    return QueryAccepts(*static_cast<const Collider*>(object->getUserPointer()), layerMask,
                        includeTriggers);
}

void PhysicsWorld::RayQuery(const Vector3& origin, const Vector3& direction, float maxDistance,
                            uint32_t layerMask, bool includeTriggers, bool all,
                            std::vector<RaycastHit>& out) {
    float length = direction.Magnitude();
    if (length < 1e-6f || !(maxDistance > 0.0f)) return;
    PrepareQuery();
    Vector3 dir = direction / length;
    float distance = std::min(maxDistance, kMaxRayLength);

    struct Ray : btCollisionWorld::RayResultCallback {
        const PhysicsWorld* world;
        uint32_t mask;
        bool triggers;
        bool all;
        float distance;
        std::vector<RaycastHit>* out;
        btVector3 from, to;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return world->ObjectMayMatch(
                static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                 bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world->ColliderAt(r.m_collisionObject, child);
            if (!c || !world->QueryAccepts(*c, mask, triggers)) return m_closestHitFraction;
            RaycastHit hit;
            hit.point = FromBt(from.lerp(to, r.m_hitFraction));
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() *
                                                   r.m_hitNormalLocal;
            hit.normal = FromBt(n.normalized());
            hit.distance = r.m_hitFraction * distance;
            hit.collider = c;
            hit.rigidbody = c->_body;
            if (all) {
                out->push_back(hit);
                return m_closestHitFraction;
            }
            if (out->empty())
                out->push_back(hit);
            else
                out->front() = hit;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            return r.m_hitFraction;
        }
    } ray;
    ray.world = this;
    ray.mask = layerMask;
    ray.triggers = includeTriggers;
    ray.all = all;
    ray.distance = distance;
    ray.out = &out;
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + dir * distance);
    // The default ray-versus-convex test is off by millimetres and degrees; GJK is exact enough.
    ray.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    _world->rayTest(ray.from, ray.to, ray);
}

void PhysicsWorld::PrepareQuery() {
    // While drawn poses are shown the transforms are not the simulation's to read.
    if (!_posesDrawn) SyncLoop(false);
    Flush();
    if (_aabbsStale) {
        _world->updateAabbs();
        _aabbsStale = false;
    }
}
