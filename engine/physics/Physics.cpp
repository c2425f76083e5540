/*
 * Forwards each static call to the PhysicsWorld module of the current engine and keeps no state of
 * its own. A call therefore needs a current engine, and its effect is limited to that engine's
 * world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// Looked up again on each call and not cached, so calls follow a change of the current engine.
PhysicsWorld& World() {
    return Engine::Current().Module<PhysicsWorld>();
}

}  // namespace

Vector3 Physics::Gravity() {
    return World().Gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    World().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return World().GetIgnoreLayerCollision(a, b);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    World().IgnoreCollision(a, b, ignore);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit, bool includeTriggers) {
    // The world takes includeTriggers before hit, the reverse of this signature, where the
    // defaulted parameter has to come last.
    return World().Raycast(origin, direction, maxDistance, layerMask, includeTriggers, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            bool includeTriggers) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         float maxDistance, uint32_t layerMask, RaycastHit& hit,
                         bool includeTriggers) {
    return World().SphereCast(origin, radius, direction, maxDistance, layerMask, includeTriggers,
                              hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius,
                                              uint32_t layerMask) {
    // The final true includes triggers, which this function gives its callers no way to leave out.
    return World().OverlapSphere(centre, radius, layerMask, true);
}

void Physics::SyncTransforms() {
    World().SyncTransforms();
}
