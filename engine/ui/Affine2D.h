#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Vector2.h"
#include "engine/platform/Rect.h"

// A 2D affine map p' = (a·x + c·y + tx, b·x + d·y + ty): the placement of a UI rectangle in
// its canvas (translation, rotation about the view axis, scale). Identity by default.
struct Affine2D {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // A translation by t.
    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // A scale by s about the origin.
    static constexpr Affine2D Scaling(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }

    // The map of p.
    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // The map of a direction (no translation).
    constexpr Vector2 ApplyVector(Vector2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    // This map after o: (this * o)(p) = this(o(p)).
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The determinant of the linear part (0 for a collapsed map).
    constexpr float Determinant() const { return a * d - b * c; }
    // The inverse map; the identity when the map is collapsed.
    Affine2D Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {};
        float inv = 1.0f / det;
        Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // Length of the mapped unit x and y axes (the scale along each local axis).
    Vector2 AxisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
    // The axis-aligned rectangle around the map of r (its four corners).
    Rect MapBounds(const Rect& r) const {
        Vector2 p[4] = {Apply(r.Min()), Apply({r.xMax(), r.yMin()}), Apply(r.Max()),
                        Apply({r.xMin(), r.yMax()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vector2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return Rect::MinMax(x0, y0, x1, y1);
    }
    // True when the map has no rotation or shear (axes stay axis-aligned, not mirrored).
    constexpr bool IsAxisAligned() const { return b == 0.0f && c == 0.0f && a > 0.0f && d > 0.0f; }
};
