#pragma once

#include "engine/physics/Collider.h"

// A sphere around a local centre; the largest axis of the world scale scales its radius.
class SphereCollider : public Collider {
    RUBBLE_COMPONENT(SphereCollider)

public:
    // Radius in local units (0.5 by default).
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Centre in local space.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

protected:
    std::unique_ptr<PhysicsShape> BuildShape(const Vector3& scale, bool dynamic) override;
    float InnerRadius(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return _center; }

private:
    float _radius = 0.5f;
    Vector3 _center;
};
