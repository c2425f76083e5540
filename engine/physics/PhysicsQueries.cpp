/*
 * Answers ray, sphere sweep and sphere overlap queries from the Bullet world in terms of
 * colliders. QueryFilter is applied twice: MayMatch discards whole objects before the exact test,
 * then Hit finds the collider behind a child index and checks it again, because one body can mix
 * layers and triggers. Ray and SphereCast multiply dir by distance and report fractions of that
 * distance, so dir must have unit length. Working state lives in callback objects local to each
 * call.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"

using bullet_math::FromBt;
using bullet_math::ToBt;

namespace {

// Which colliders a query may report.
struct QueryFilter {
    uint32_t mask = 0;
    bool triggers = true;

    bool Accepts(const ColliderState& c) const {
        if (!c.live || (c.owner->IsTrigger() && !triggers)) return false;
        // Layer 3 passes mask 8, since (8 >> 3) & 1 is 1. The layer must be within 0 to 31, as a
        // larger shift of a 32-bit value is undefined.
        return (mask >> c.owner->gameObject().Layer()) & 1u;
    }
    // For the broadphase: whether the object holds any collider the query accepts.
    bool MayMatch(const btCollisionObject* object) const {
        // One accepted child is enough to let the body through; the children that fail are sorted
        // out at the hit.
        if (const BodyState* rb = BodyStateOf(object))
            return std::any_of(rb->children.begin(), rb->children.end(),
                               [this](const ColliderState* c) { return Accepts(*c); });
        // The tag is checked before the user pointer is read, because the cast holds only for
        // objects that carry a ColliderState there.
        if (object->getUserIndex2() != kColliderObjectTag) return false;
        return Accepts(*static_cast<const ColliderState*>(object->getUserPointer()));
    }
    // The accepted collider at a hit (child shape index, or -1), else null.
    ColliderState* Hit(const btCollisionObject* object, int childIndex) const {
        ColliderState* c = ColliderStateAt(object, childIndex);
        return c && Accepts(*c) ? c : nullptr;
    }
};

// A Bullet query callback whose broadphase test is the filter's.
template <typename Base>
struct Filtered : Base {
    QueryFilter filter;

    // Replaces Bullet's own group and mask test, so the callback's filter group and mask play no
    // part in these queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

Rigidbody* BodyOwner(const ColliderState& c) {
    return c.body ? c.body->owner : nullptr;
}

// True when the whole bounding box of a convex object (or of a compound of convex shapes) lies
// well inside the sphere, so the exact pair test could only say that it overlaps. Triangle
// meshes always take the exact test.
bool InsideQuerySphere(const btCollisionObject& object, const btVector3& centre, btScalar radius) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return false;
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // Looks one level deep: a compound nested as a child is not convex in Bullet's terms, so
        // it goes to the exact test.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (!compound->getChildShape(i)->isConvex()) return false;
    } else if (!shape->isConvex()) {
        return false;
    }
    btVector3 lo, hi;
    shape->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 far = (lo - centre).absolute();
    const btVector3 farHi = (hi - centre).absolute();
    // A little inside the radius, so rounding at the surface is left to the exact test.
    const btScalar inner = radius * btScalar(0.99);
    // Takes the larger distance on each axis, which gives the box corner farthest from the centre.
    // With radius 1, a centred box of half size 0.5 gives 0.75, below 0.9801, and counts as
    // inside; half size 0.6 gives 1.08 and takes the exact test.
    return btVector3(std::max(far.x(), farHi.x()), std::max(far.y(), farHi.y()),
                     std::max(far.z(), farHi.z()))
               .length2() < inner * inner;
}

// A local normal needs only the object's rotation, since a direction is not moved by its position.
btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorld) {
    return inWorld ? normal : object->getWorldTransform().getBasis() * normal;
}

}  // namespace

// With all set, hits are appended in the order Bullet finds them, not by distance. Otherwise out
// should be empty on entry, because an existing first element is overwritten.
void PhysicsQueries::Ray(const Vector3& origin, const Vector3& dir, float distance,
                         uint32_t layerMask, bool includeTriggers, bool all,
                         std::vector<RaycastHit>& out) const {
    struct Callback : Filtered<btCollisionWorld::RayResultCallback> {
        bool all = false;
        float distance = 0.0f;
        std::vector<RaycastHit>* out = nullptr;
        btVector3 from, to;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                 bool normalInWorldSpace) override {
            // For a compound, Bullet puts the child index in m_triangleIndex. A single convex
            // shape brings no shape info, hence -1.
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = filter.Hit(r.m_collisionObject, child);
            // Returning the fraction unchanged leaves the ray at its full length, so a rejected
            // collider does not hide one behind it.
            if (!c) return m_closestHitFraction;
            RaycastHit hit;
            hit.point = FromBt(from.lerp(to, r.m_hitFraction));
            hit.normal =
                FromBt(WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)
                           .normalized());
            hit.distance = r.m_hitFraction * distance;
            hit.collider = c->owner;
            hit.rigidbody = BodyOwner(*c);
            if (all) {
                out->push_back(hit);
                // The fraction is not shortened here, so Bullet goes on to report colliders behind
                // this one.
                return m_closestHitFraction;
            }
            // Bullet reports only hits nearer than m_closestHitFraction, so a later hit is closer
            // and replaces the earlier one.
            if (out->empty())
                out->push_back(hit);
            else
                out->front() = hit;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            return r.m_hitFraction;
        }
    } ray;
    ray.filter = {layerMask, includeTriggers};
    ray.all = all;
    ray.distance = distance;
    ray.out = &out;
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + dir * distance);
    // The default ray-versus-convex test is off by millimetres and degrees; GJK is exact enough.
    ray.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    _bullet.World().rayTest(ray.from, ray.to, ray);
}

bool PhysicsQueries::SphereCast(const Vector3& origin, float radius, const Vector3& dir,
                                float distance, uint32_t layerMask, bool includeTriggers,
                                RaycastHit& hit) const {
    struct Callback : Filtered<btCollisionWorld::ConvexResultCallback> {
        ColliderState* collider = nullptr;
        btVector3 point, normal;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = filter.Hit(r.m_hitCollisionObject, child);
            // Colliders the sphere starts in are not hits.
            if (!c || r.m_hitFraction <= 0) return m_closestHitFraction;
            // The base class does not store this itself; it limits later hits to nearer ones and
            // gives the final distance below.
            m_closestHitFraction = r.m_hitFraction;
            collider = c;
            // Despite its name, m_hitPointLocal is in world space for convex sweeps.
            point = r.m_hitPointLocal;
            normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
            return r.m_hitFraction;
        }
    } sweep;
    sweep.filter = {layerMask, includeTriggers};
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * distance));
    _bullet.World().convexSweepTest(&sphere, from, to, sweep, 0);
    if (!sweep.collider) return false;
    hit.point = FromBt(sweep.point);
    hit.normal = FromBt(sweep.normal.normalized());
    // This is how far the sphere's centre travels, not the distance to the contact point: radius
    // 0.5 swept straight at a wall 5 m away gives 4.5.
    hit.distance = sweep.m_closestHitFraction * distance;
    hit.collider = sweep.collider->owner;
    hit.rigidbody = BodyOwner(*sweep.collider);
    return true;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(const Vector3& centre, float radius,
                                                     uint32_t layerMask,
                                                     bool includeTriggers) const {
    std::vector<Collider*> out;
    struct Candidates : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* proxy) override {
            objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } candidates;
    btVector3 c = ToBt(centre), r(radius, radius, radius);
    // Collects the objects whose broadphase boxes meet the sphere's box; the filter and the exact
    // tests run after this walk.
    _bullet.Broadphase().aabbTest(c - r, c + r, candidates);

    struct Touches : btCollisionWorld::ContactResultCallback {
        QueryFilter filter;
        const btCollisionObject* target = nullptr;
        std::vector<Collider*>* found = nullptr;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper*, int,
                                 int index1) override {
            // Bullet can also report points with a gap still between the surfaces; only touching
            // or overlapping ones count.
            if (cp.getDistance() > 0) return 0;
            // Bullet may pass the pair in either order, so the child index is taken from the side
            // that holds the target.
            bool targetIsFirst = w0->getCollisionObject() == target;
            if (ColliderState* col = filter.Hit(target, targetIsFirst ? index0 : index1))
                found->push_back(col->owner);
            return 0;
        }
    } touches;
    touches.filter = {layerMask, includeTriggers};
    touches.found = &out;

    btSphereShape sphere(radius);
    // The probe is never added to the world. It points to the sphere on the stack, which is
    // declared first and so outlives it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    for (btCollisionObject* object : candidates.objects) {
        if (!touches.filter.MayMatch(object)) continue;
        if (InsideQuerySphere(*object, c, radius)) {
            // Every shape of it lies inside the sphere: each collider overlaps, no exact test.
            if (const BodyState* rb = BodyStateOf(object)) {
                // MayMatch proved only that some child is accepted, so each one is checked here.
                for (ColliderState* col : rb->children)
                    if (touches.filter.Accepts(*col)) out.push_back(col->owner);
            } else {
                // No second check is needed: MayMatch has already verified the tag and accepted
                // this object's single collider.
                out.push_back(static_cast<ColliderState*>(object->getUserPointer())->owner);
            }
            continue;
        }
        touches.target = object;
        _bullet.World().contactPairTest(&probe, object, touches);
    }
    // Sorting by id makes the result independent of broadphase order and puts repeats side by
    // side, as std::unique requires. Repeats arise because Touches adds a collider once per
    // contact point.
    std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) {
        return x->InstanceId() < y->InstanceId();
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
