#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

// Paints antialiased shapes into a small RGBA image from signed distance functions (pixels,
// negative inside, y up from the bottom row): the code-drawn sprites of the UI. Layers are
// composited over what is there; Pixels gives straight-alpha bytes, bottom row first, with
// the colour of transparent pixels bled from their neighbours so filtering shows no dark
// fringes.
class SpritePainter {
public:
    using Shape = std::function<float(Vector2)>;

    SpritePainter(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Paints the inside of the shape with an antialiased one-pixel edge.
    void Fill(const Shape& shape, const Color& color);
    // Paints the shape with a soft edge of the given width in pixels (shadows, glows).
    void Soft(const Shape& shape, const Color& color, float softness);
    // Paints the shape with a vertical gradient from bottomColor at y0 to topColor at y1.
    void FillGradient(const Shape& shape, const Color& bottomColor, float y0, const Color& topColor,
                      float y1);
    // The finished image: straight-alpha RGBA bytes, bottom row first.
    std::vector<uint8_t> Pixels() const;

    // Distance to a circle.
    static float Circle(Vector2 p, Vector2 center, float radius);
    // Distance to a box with rounded corners (half size includes the rounding).
    static float RoundedBox(Vector2 p, Vector2 center, Vector2 halfSize, float radius);
    // Distance to a segment thickened by radius (round caps).
    static float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius);
    // Distance to a closed polygon (any winding, simple or not).
    static float Polygon(Vector2 p, const Vector2* points, size_t count);
    static float Polygon(Vector2 p, const std::vector<Vector2>& points) {
        return Polygon(p, points.data(), points.size());
    }
    static float Polygon(Vector2 p, std::initializer_list<Vector2> points) {
        return Polygon(p, points.begin(), points.size());
    }
    // The points of a star with n tips, outer and inner radius, first tip straight up.
    static std::vector<Vector2> StarPoints(Vector2 center, float outer, float inner, int tips = 5);
    // The point p rotated by -degrees about the centre (to draw a shape rotated by degrees).
    static Vector2 Rotate(Vector2 p, Vector2 center, float degrees);

private:
    void Blend(int index, const Color& color, float coverage);

    int _width = 0;
    int _height = 0;
    // Premultiplied RGBA while painting.
    std::vector<float> _rgba;
};
