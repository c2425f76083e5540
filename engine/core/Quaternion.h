#pragma once

#include "engine/core/Vector3.h"

// A rotation. Euler angles are in degrees and applied Z, then X, then Y; read back in [0, 360).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // The rotation with the given Euler angles in degrees.
    static Quaternion Euler(const Vector3& degrees);
    // The rotation with the given Euler angles in degrees.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return Euler({xDeg, yDeg, zDeg});
    }
    // A rotation of angle degrees about the axis (need not be unit length).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // The rotation that looks along forward with up as close to the given up as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // The shortest rotation that turns direction from onto direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Spherical blend by t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Spherical blend by t without clamping.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Rotates from towards to by at most maxDegrees.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // The inverse rotation.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    // The angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Dot product of the four components.
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    // The same rotation with unit length.
    Quaternion Normalized() const;

    // Composition: (a * b) applies b first, then a.
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates a vector.
    Vector3 operator*(const Vector3& v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;
};
