#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

// An axis-aligned box given by its centre and half size (extents), in metres.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    // The box spanning two corners.
    static Bounds MinMax(const Vector3& min, const Vector3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    // Grows the box to hold the point.
    void Encapsulate(const Vector3& p) {
        Vector3 lo = Vector3::Min(Min(), p), hi = Vector3::Max(Max(), p);
        *this = MinMax(lo, hi);
    }
    // Grows the box to hold another box.
    void Encapsulate(const Bounds& b) {
        Vector3 lo = Vector3::Min(Min(), b.Min()), hi = Vector3::Max(Max(), b.Max());
        *this = MinMax(lo, hi);
    }
    // True when the point is inside or on the surface.
    bool Contains(const Vector3& p) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y &&
               p.z <= hi.z;
    }
    // The box around this box after an affine transform.
    Bounds Transformed(const Matrix4& m) const {
        Vector3 c = m.MultiplyPoint3x4(center);
        Vector3 e;
        for (int r = 0; r < 3; ++r) {
            e[r] = std::fabs(m.At(r, 0)) * extents.x + std::fabs(m.At(r, 1)) * extents.y +
                   std::fabs(m.At(r, 2)) * extents.z;
        }
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }
    constexpr bool operator==(const Bounds&) const = default;
};
