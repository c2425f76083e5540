#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

class BulletWorld;
class Collider;

// The scene queries of a PhysicsWorld over its Bullet world (physics module only). Rays,
// sweeps and overlaps share one filter: an enabled collider on a layer of the mask, triggers
// only when asked. The world checks the arguments and brings the Bullet world up to date
// before calling; directions here are unit length and distances finite.
class PhysicsQueries {
public:
    explicit PhysicsQueries(BulletWorld& bullet) : _bullet(bullet) {}

    // The colliders the ray crosses within distance metres: every one when all, else the
    // nearest (out then holds at most one hit). Unsorted.
    void Ray(const Vector3& origin, const Vector3& dir, float distance, uint32_t layerMask,
             bool includeTriggers, bool all, std::vector<RaycastHit>& out) const;
    // The first collider a sphere of the radius meets when swept along dir for distance
    // metres, leaving out colliders it starts in; false when none.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, float distance,
                    uint32_t layerMask, bool includeTriggers, RaycastHit& hit) const;
    // The colliders overlapping the sphere, by creation order, each once.
    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                         bool includeTriggers) const;

private:
    BulletWorld& _bullet;
};
