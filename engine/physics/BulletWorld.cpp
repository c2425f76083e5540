/*
 * Assembles a Bullet dynamics world and decides which pairs of objects may touch in it. A pair
 * first has to pass the broadphase filter, by layer masks and by whether a side is simulated, and
 * then the dispatcher, which consults the list of ignored collider pairs. Ignores gets from a
 * Bullet object back to colliders through its user data: a body stands for its children, a tagged
 * object for one collider.
 */
#include "engine/physics/BulletWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderState.h"

namespace {

// Touching sides average their friction and bounciness.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Pairs pass the broadphase when their layers collide and at least one side is simulated.
class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must agree: group 2 with mask 1 against group 1 with mask 1 fails here,
        // since 2 & 1 is 0.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

}  // namespace

// Bullet's dispatcher with the ignored collider pairs taken out.
class BulletWorld::FilteredDispatcher : public btCollisionDispatcher {
public:
    FilteredDispatcher(btCollisionConfiguration* configuration, const BulletWorld& owner)
        : btCollisionDispatcher(configuration), _owner(owner) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        // The list is read on each call, so a change made through IgnoredPairs counts from the
        // next test. The empty check spares the walk over both objects' children.
        return _owner._ignored.empty() || !_owner.Ignores(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsResponse(a, b)) return false;
        return _owner._ignored.empty() || !_owner.Ignores(a, b);
    }

private:
    const BulletWorld& _owner;
};

BulletWorld::BulletWorld(const Vector3& gravity) {
    // Process-wide Bullet settings: material values combine by averaging.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<FilteredDispatcher>(_configuration.get(), *this);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet's world keeps plain pointers to these four parts and does not own them, so they have
    // to exist first.
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                       _solver.get(), _configuration.get());
    _filter = std::make_unique<LayerFilter>();
    // The callback replaces Bullet's own group and mask test, which is why LayerFilter repeats it.
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(bullet_math::ToBt(gravity));
    // Sleeping and static objects keep their bounds; whoever moves them updates them.
    _world->setForceUpdateAllAabbs(false);
    _emptyShape = std::make_unique<btEmptyShape>();
}

// Members are destroyed in reverse order of declaration, so _world goes before the parts it points
// to; keep that order in the class.
BulletWorld::~BulletWorld() = default;

btCollisionDispatcher& BulletWorld::Dispatcher() {
    return *_dispatcher;
}

bool BulletWorld::Ignores(const btCollisionObject* a, const btCollisionObject* b) const {
    auto holds = [](const btCollisionObject* o, const Collider* c) {
        if (const BodyState* rb = BodyStateOf(o))
            return std::any_of(rb->children.begin(), rb->children.end(),
                               [c](const ColliderState* s) { return s->owner == c; });
        // The tag is tested before the cast because the user pointer leads to a ColliderState only
        // on tagged objects.
        if (o->getUserIndex2() != kColliderObjectTag) return false;
        return static_cast<const ColliderState*>(o->getUserPointer())->owner == c;
    };
    // Pairs have no order, so both assignments are tried. One matching pair of children is enough
    // for two compound bodies to ignore each other as a whole.
    for (const auto& [x, y] : _ignored)
        if ((holds(a, x) && holds(b, y)) || (holds(a, y) && holds(b, x))) return true;
    return false;
}
