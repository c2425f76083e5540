#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// Position, rotation and scale of an object, relative to its parent, and the ordered list of
// its children. Every game object has exactly one, created with it.
class Transform final : public Component {
    RUBBLE_COMPONENT(Transform)

public:
    Transform();

    // The parent transform, or null at the root of a scene.
    Transform* Parent() const { return _parent; }
    // Makes this a child of parent (null: a root of the parent-less scene). With
    // worldPositionStays the world placement is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // The topmost ancestor (itself at a root).
    Transform& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // The child at the index (0-based, in order).
    Transform* GetChild(int index) const;
    // The position among its siblings (or among the scene's roots).
    int SiblingIndex() const;
    // Moves this transform to the index among its siblings.
    void SetSiblingIndex(int index);
    // The direct child with that name, or a path "A/B/C" of names; null when absent.
    Transform* Find(std::string_view path) const;
    // True when this is other or a descendant of other.
    bool IsChildOf(const Transform& other) const;
    // Detaches every child (they become roots).
    void DetachChildren();

    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    // Local Euler angles in degrees, each read back in [0, 360).
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        SetLocalRotation(Quaternion::Euler(degrees));
    }

    // World position in metres.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    // World rotation.
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    // World Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World position and rotation at once.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // The approximate world scale (product of the local scales).
    Vector3 LossyScale() const;

    // The world direction of local +Z, +X and +Y.
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    // Turns the transform so its forward points at the world point.
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up());
    // Moves by a world offset.
    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    // Rotates by Euler angles in degrees about the local axes.
    void Rotate(const Vector3& eulerDegrees) {
        SetLocalRotation(_localRotation * Quaternion::Euler(eulerDegrees));
    }

    // The matrix from local to world space.
    const Matrix4& LocalToWorldMatrix() const;
    // The matrix from world to local space.
    Matrix4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const {
        return LocalToWorldMatrix().MultiplyPoint3x4(p);
    }
    Vector3 InverseTransformPoint(const Vector3& p) const {
        return WorldToLocalMatrix().MultiplyPoint3x4(p);
    }
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return Quaternion::Inverse(Rotation()) * d;
    }
    // Increases whenever the world matrix may have changed (this or an ancestor moved).
    uint64_t Version() const;
    // The children in order.
    const std::vector<Transform*>& Children() const { return _children; }

private:
    friend class Engine;
    friend class GameObject;

    void MarkDirty();
    void MarkDirtyWith(uint64_t version);

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    mutable Matrix4 _world;
    mutable bool _worldDirty = true;
    uint64_t _version = 1;
};
