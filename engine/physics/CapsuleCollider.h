#pragma once

#include "engine/physics/Collider.h"

// A capsule along one local axis: a cylinder with half-spheres at both ends. The height is the
// total length, caps included (never less than twice the radius). The scale along the axis
// scales the height; the larger of the other two scales the radius.
class CapsuleCollider : public Collider {
    RUBBLE_COMPONENT(CapsuleCollider)

public:
    // Radius of the caps and the cylinder in local units (0.5 by default).
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Total length along the axis in local units, caps included (2 by default).
    float Height() const { return _height; }
    void SetHeight(float height);
    // The axis: 0 = X, 1 = Y (default), 2 = Z.
    int Direction() const { return _direction; }
    void SetDirection(int axis);
    // Centre in local space.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

protected:
    std::unique_ptr<PhysicsShape> BuildShape(const Vector3& scale, bool dynamic) override;
    float InnerRadius(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return _center; }

private:
    // World radius and total height at the given scale.
    void Dimensions(const Vector3& scale, float& radius, float& height) const;

    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
    Vector3 _center;
};
