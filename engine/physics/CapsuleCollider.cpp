/*
 * Turns an authored radius, height and axis into a Bullet capsule for a given world scale.
 * BuildShape and InnerRadius both take their numbers from Dimensions, so the shape and its inner
 * sphere agree. The centre is no part of the shape and is passed on by LocalCenter.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsShape.h"

RUBBLE_REGISTER_COMPONENT(CapsuleCollider, Collider, [](TypeInfo& t) {
    t.Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction)
        .Field("center", &CapsuleCollider::_center);
})

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

// A bad axis is rejected, not clamped, and leaves the current shape alone.
void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider: direction must be 0, 1 or 2; keeping " +
                     std::to_string(_direction));
        return;
    }
    _direction = axis;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::Dimensions(const Vector3& scale, float& radius, float& height) const {
    int axis = std::clamp(_direction, 0, 2);
    float along = scale[axis];
    // The remainders pick the other two axes: for axis 2 they are 0 and 1.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    radius = std::max(1e-4f, std::fabs(_radius) * across);
    // The lower bound keeps the cylinder length in BuildShape from going negative. With radius
    // 0.5, height 2, axis 1 and scale (2, 3, 1) the result is radius 1 and height 6, a cylinder of
    // 4; with scale (5, 1, 1) it is 2.5 and 5, a plain sphere.
    height = std::max(2.0f * radius, std::fabs(_height) * along);
}

std::unique_ptr<PhysicsShape> CapsuleCollider::BuildShape(const Vector3& scale, bool) {
    float radius, height;
    Dimensions(scale, radius, height);
    // Bullet's capsule height is the distance between the two cap centres.
    float cylinder = height - 2.0f * radius;
    switch (std::clamp(_direction, 0, 2)) {
        case 0:
            return std::make_unique<PhysicsShape>(
                std::make_unique<btCapsuleShapeX>(radius, cylinder));
        case 2:
            return std::make_unique<PhysicsShape>(
                std::make_unique<btCapsuleShapeZ>(radius, cylinder));
        // After the clamp only 1 is left, and btCapsuleShape lies along Y.
        default:
            return std::make_unique<PhysicsShape>(
                std::make_unique<btCapsuleShape>(radius, cylinder));
    }
}

float CapsuleCollider::InnerRadius(const Vector3& scale) const {
    float radius, height;
    Dimensions(scale, radius, height);
    return radius;
}
