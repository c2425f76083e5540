/*
 * Describes a box by size and centre and builds its Bullet shape for a given scale. Either setter
 * reports a shape change. The built box is centred on its own origin; the offset is not part of
 * it.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsShape.h"

RUBBLE_REGISTER_COMPONENT(BoxCollider, Collider, [](TypeInfo& t) {
    t.Field("size", &BoxCollider::_size).Field("center", &BoxCollider::_center);
})

namespace {

// Bullet keeps a box's margin inside its extents; small boxes need a smaller one.
constexpr float kMaxMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;

}  // namespace

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

std::unique_ptr<PhysicsShape> BoxCollider::BuildShape(const Vector3& scale, bool) {
    // Bullet takes half extents. Size 2 at scale -3 gives 3, as the sign is dropped, and a flat
    // axis is raised to the minimum.
    btVector3 half(std::max(kMinExtent, std::fabs(_size.x * scale.x) * 0.5f),
                   std::max(kMinExtent, std::fabs(_size.y * scale.y) * 0.5f),
                   std::max(kMinExtent, std::fabs(_size.z * scale.z) * 0.5f));
    auto box = std::make_unique<btBoxShape>(half);
    // Half extents 0.5, 0.5 and 0.1 give a margin of 0.02; a 1 m cube reaches the 0.04 cap.
    box->setMargin(std::min(kMaxMargin, 0.2f * std::min({half.x(), half.y(), half.z()})));
    return std::make_unique<PhysicsShape>(std::move(box));
}

float BoxCollider::InnerRadius(const Vector3& scale) const {
    return 0.5f * std::min({std::fabs(_size.x * scale.x), std::fabs(_size.y * scale.y),
                            std::fabs(_size.z * scale.z)});
}
