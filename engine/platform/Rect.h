#pragma once

#include "engine/core/Vector2.h"

// An axis-aligned rectangle: x, y is the lower-left corner (pixels on screen, origin at the
// bottom-left), width and height extend right and up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}

    // The rectangle spanning two corners given in any order.
    static constexpr Rect MinMax(float x0, float y0, float x1, float y1) {
        float lx = x0 < x1 ? x0 : x1, ly = y0 < y1 ? y0 : y1;
        float hx = x0 < x1 ? x1 : x0, hy = y0 < y1 ? y1 : y0;
        return {lx, ly, hx - lx, hy - ly};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // True when the point lies inside (lower edges included, upper edges excluded).
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};
