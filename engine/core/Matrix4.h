#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

// A 4x4 matrix, column-major (m[column * 4 + row]) for column vectors, as OpenGL takes it.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    // Translation, then rotation, then scale applied to a point (T * R * S).
    static Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4 Translate(const Vector3& t);
    static Matrix4 Rotate(const Quaternion& r);
    static Matrix4 Scale(const Vector3& s);
    // A perspective projection for a camera that looks along +Z (the engine's left-handed
    // frame) into OpenGL clip space; fovY in degrees, distances in metres.
    static Matrix4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    // An orthographic projection of the box [l, r] x [b, t] x [n, f] (camera looks along +Z).
    static Matrix4 Ortho(float l, float r, float b, float t, float n, float f);

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Matrix4 operator*(const Matrix4& o) const;
    Vector4 operator*(const Vector4& v) const;
    // Transforms a point (w = 1, divided by the resulting w when it is not 1).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Transforms a point ignoring projection (affine matrices only).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Transforms a direction (w = 0).
    Vector3 MultiplyVector(const Vector3& v) const;
    // The inverse; identity when the matrix is singular.
    Matrix4 Inverse() const;
    Matrix4 Transposed() const;
    Vector3 Translation() const { return {m[12], m[13], m[14]}; }
};
