/*
 * Builds transform and projection matrices, multiplies and inverts them, and applies them to
 * points and directions. Elements are stored column by column, so m[0] to m[2] are the image of
 * the X axis and m[12] to m[14] the translation. Vectors stand on the right, so in a * b the
 * transform b acts first. A new matrix starts as the identity, and most builders write just the
 * elements that differ from it.
 */
#include "engine/core/Matrix4.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/PortableMath.h"

Matrix4 Matrix4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4 out = Rotate(r);
    // Scaling the columns of the rotation gives R * S without a matrix product: s.x = 2 doubles
    // m[0] to m[2]. The translation column is set afterwards and stays unscaled.
    for (int i = 0; i < 3; ++i) {
        out.m[0 + i] *= s.x;
        out.m[4 + i] *= s.y;
        out.m[8 + i] *= s.z;
    }
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    return out;
}

Matrix4 Matrix4::Translate(const Vector3& t) {
    Matrix4 out;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    return out;
}

Matrix4 Matrix4::Rotate(const Quaternion& q) {
    Matrix4 out;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Expects a unit quaternion, as nothing here normalizes it. For 90 degrees about Z, z and w
    // are about 0.707, so zz = wz = 0.5: At(0, 0) becomes 0, At(0, 1) -1 and At(1, 0) 1, which
    // turns +X into +Y.
    out.At(0, 0) = 1 - 2 * (yy + zz);
    out.At(0, 1) = 2 * (xy - wz);
    out.At(0, 2) = 2 * (xz + wy);
    out.At(1, 0) = 2 * (xy + wz);
    out.At(1, 1) = 1 - 2 * (xx + zz);
    out.At(1, 2) = 2 * (yz - wx);
    out.At(2, 0) = 2 * (xz - wy);
    out.At(2, 1) = 2 * (yz + wx);
    out.At(2, 2) = 1 - 2 * (xx + yy);
    return out;
}

Matrix4 Matrix4::Scale(const Vector3& s) {
    Matrix4 out;
    out.m[0] = s.x;
    out.m[5] = s.y;
    out.m[10] = s.z;
    return out;
}

Matrix4 Matrix4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Matrix4 out;
    // The aim's ray through the touch point comes from this matrix: the same bits everywhere.
    float t = 1.0f / PortableMath::Tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    // Clears the identity's diagonal; a 1 left in m[15] would be added to the clip w set below.
    for (float& v : out.m) v = 0.0f;
    out.At(0, 0) = t / aspect;
    out.At(1, 1) = t;
    // After the divide by w, the near plane lands on -1 and the far plane on 1. With n = 1 and f =
    // 3 the two terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    out.At(2, 2) = (f + n) / (f - n);
    out.At(2, 3) = -2.0f * f * n / (f - n);
    // Copies the view depth into w, so the later divide shrinks distant things. It is positive
    // because the camera looks along +Z.
    out.At(3, 2) = 1.0f;
    return out;
}

Matrix4 Matrix4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4 out;
    // Each axis is scaled to a length of 2 and then centred: l = 0 and r = 10 give 0.2 and an
    // offset of -1, so 0 maps to -1 and 10 to 1. Opposite planes must differ, and w stays 1.
    out.At(0, 0) = 2.0f / (r - l);
    out.At(1, 1) = 2.0f / (t - b);
    out.At(2, 2) = 2.0f / (f - n);
    out.At(0, 3) = -(r + l) / (r - l);
    out.At(1, 3) = -(t + b) / (t - b);
    out.At(2, 3) = -(f + n) / (f - n);
    return out;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += At(r, k) * o.At(k, c);
            out.At(r, c) = s;
        }
    return out;
}

Vector4 Matrix4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // A w close to zero has no usable quotient, so such a point is returned undivided.
    if (std::fabs(r.w) > 1e-12f && r.w != 1.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vector3 Matrix4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out m[12] to m[14], so moving an object does not change its directions. Scale still
// applies, so a unit vector may come back with another length.
Vector3 Matrix4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::Inverse() const {
    const float* a = m;
    float inv[16];
    // Each entry is a signed 3x3 cofactor, stored already transposed, so dividing by the
    // determinant is all that remains.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of inv times column 0 of the source gives the determinant, reusing four cofactors
    // computed above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so tiny scales count as singular too: a uniform scale of 1e-7 has a
    // determinant of about 1e-21 and yields the identity.
    if (std::fabs(det) < 1e-20f) return Identity();
    Matrix4 out;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
    return out;
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.At(r, c) = At(c, r);
    return out;
}
