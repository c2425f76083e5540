#pragma once

#include "engine/physics/Collider.h"

// A box of the given size (metres, in the object's local space) around a local centre.
class BoxCollider : public Collider {
    RUBBLE_COMPONENT(BoxCollider)

public:
    // Edge lengths along local X, Y and Z (1 m each by default).
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);
    // Centre in local space.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

protected:
    std::unique_ptr<PhysicsShape> BuildShape(const Vector3& scale, bool dynamic) override;
    float InnerRadius(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return _center; }

private:
    Vector3 _size = Vector3::One();
    Vector3 _center;
};
