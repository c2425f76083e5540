#include "engine/physics/PhysicsContacts.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/Rigidbody.h"

using bullet_math::FromBt;

namespace {

Collider* ColliderOwner(const btCollisionObject* object, int childIndex) {
    ColliderState* c = ColliderStateAt(object, childIndex);
    return c ? c->owner : nullptr;
}

bool PointTouches(const btManifoldPoint& p) {
    return p.getDistance() <= 0 || p.getAppliedImpulse() > 0;
}

}  // namespace

void PhysicsContacts::Gather() {
    PairTable& now = _touching[_current ^ 1];
    const PairTable& before = _touching[_current];
    now.Clear();
    _pending.clear();
    btCollisionDispatcher& dispatcher = _bullet.Dispatcher();
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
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
        // the surface does not start again and again. A pair kept without points for a step
        // or two (KeepLostPairs) that gets points again goes on touching.
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k)
            touching = PointTouches(m->getContactPoint(k));
        bool wasTouching = before.Contains(key);
        if (!touching && !wasTouching) continue;
        bool inserted;
        int& slot = now.Insert(key, inserted);
        if (inserted) {
            if (wasTouching) continue;
            _pending.emplace_back();
            slot = static_cast<int>(_pending.size());
            Start(_pending.back(), a, b);
        } else if (slot == 0) {
            continue;
        }
        // A pair can have several manifolds (one per child of a compound): they add up.
        AddManifold(_pending[static_cast<size_t>(slot - 1)], *m);
    }
    _touchingCount = now.Size();
    KeepLostPairs(before, now);
    _current ^= 1;
}

void PhysicsContacts::KeepLostPairs(const PairTable& before, PairTable& now) {
    // A resting pair whose points Bullet drops for a step (the manifold refresh, a box-box test
    // that only reports overlap) and makes again is the same contact: its impulse is the same
    // weight being held, not a new impact. The pair is kept for a few steps without points.
    before.ForEach([&](uint64_t key, int value) {
        int lost = (value < 0 ? -value : 0) + 1;
        if (lost > kLostSteps) return;
        bool inserted;
        int& slot = now.Insert(key, inserted);
        if (inserted) slot = -lost;
    });
}

void PhysicsContacts::Start(PendingContact& e, const btCollisionObject* a,
                            const btCollisionObject* b) const {
    e.objectOfA = a;
    const BodyState* sa = BodyStateOf(a);
    const BodyState* sb = BodyStateOf(b);
    e.bodyA = sa ? sa->owner : nullptr;
    e.bodyB = sb ? sb->owner : nullptr;
    auto velocity = [](const BodyState* rb) {
        if (!rb) return Vector3{};
        return rb->owner->IsKinematic() ? FromBt(rb->body->getLinearVelocity())
                                        : rb->preStepVelocity;
    };
    e.velocityA = velocity(sa);
    e.velocityB = velocity(sb);
}

void PhysicsContacts::AddManifold(PendingContact& e, const btPersistentManifold& m) const {
    bool swapped = m.getBody0() != e.objectOfA;
    btVector3 total(0, 0, 0);
    for (int k = 0; k < m.getNumContacts(); ++k) {
        const btManifoldPoint& p = m.getContactPoint(k);
        if (!PointTouches(p)) continue;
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
        rc.colliderA = ColliderOwner(m.getBody0(), p.m_index0);
        rc.colliderB = ColliderOwner(m.getBody1(), p.m_index1);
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

void PhysicsContacts::Dispatch() {
    // Callbacks may add, remove or change anything; the list was copied out of Bullet first,
    // and components are only freed at the end of the frame.
    for (size_t i = 0; i < _pending.size(); ++i) {
        const PendingContact& e = _pending[i];
        if (!e.objectA || !e.objectB) continue;
        Fill(e, true);
        Deliver(*e.objectA, _collision);
        Fill(e, false);
        Deliver(*e.objectB, _collision);
    }
}

void PhysicsContacts::Fill(const PendingContact& e, bool forA) {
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

void PhysicsContacts::Deliver(GameObject& target, const Collision& collision) {
    _recipients.clear();
    for (const auto& comp : target.Components()) _recipients.push_back(comp.get());
    const Component* transform = &target.transform();
    for (Component* comp : _recipients) {
        if (comp == transform || comp->IsDestroyQueued() || !comp->IsActiveAndEnabled()) continue;
        comp->OnCollisionEnter(collision);
    }
}
