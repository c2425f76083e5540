/*
 * Holds a sphere's local radius and centre, reports each change through ShapeChanged, and builds
 * the Bullet sphere from the scaled radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsShape.h"

RUBBLE_REGISTER_COMPONENT(SphereCollider, Collider, [](TypeInfo& t) {
    t.Field("radius", &SphereCollider::_radius).Field("center", &SphereCollider::_center);
})

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

std::unique_ptr<PhysicsShape> SphereCollider::BuildShape(const Vector3& scale, bool) {
    return std::make_unique<PhysicsShape>(std::make_unique<btSphereShape>(InnerRadius(scale)));
}

// Radius 0.5 at scale (1, 3, 2) gives 0.5 × 3 = 1.5. The 1e-4 floor keeps a zero radius or scale
// from producing a sphere of no size.
float SphereCollider::InnerRadius(const Vector3& scale) const {
    return std::max(1e-4f, std::fabs(_radius) * std::max({scale.x, scale.y, scale.z}));
}
