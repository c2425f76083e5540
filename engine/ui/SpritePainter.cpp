/*
 * Paints antialiased shapes into a float RGBA buffer and converts it to bytes. A shape is a
 * function returning the signed distance to its outline, negative inside; the fill methods sample
 * it at each pixel centre, turn the distance into coverage and pass that to Blend. Each call is
 * layered over the earlier ones, so the order of calls matters. The buffer holds colour multiplied
 * by alpha until Pixels divides it out. The static distance functions serve as building blocks for
 * shapes.
 */
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Mathf.h"

SpritePainter::SpritePainter(int width, int height)
    : _width(width), _height(height), _rgba(static_cast<size_t>(width * height * 4), 0.0f) {
    assert(width > 0 && height > 0);
}

// Source-over blending with premultiplied colour. Opaque red at half coverage on an empty pixel
// stores red 0.5 and alpha 0.5, which Pixels later divides back to full red.
void SpritePainter::Blend(int index, const Color& color, float coverage) {
    float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* d = &_rgba[static_cast<size_t>(index) * 4];
    d[0] = color.r * a + d[0] * (1.0f - a);
    d[1] = color.g * a + d[1] * (1.0f - a);
    d[2] = color.b * a + d[2] * (1.0f - a);
    d[3] = a + d[3] * (1.0f - a);
}

void SpritePainter::Fill(const Shape& shape, const Color& color) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            // The edge fades over one pixel: distance -0.5 gives full coverage, 0 gives half and
            // 0.5 gives none.
            Blend(y * _width + x, color, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void SpritePainter::Soft(const Shape& shape, const Color& color, float softness) {
    // At least one pixel wide, which also keeps the division below away from zero. A softness of 8
    // fades from 4 pixels inside the outline to 4 outside.
    float s = std::max(softness, 1.0f);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            // Smoothstep across the soft band centred on the outline.
            float t = std::clamp(0.5f - d / s, 0.0f, 1.0f);
            Blend(y * _width + x, color, t * t * (3.0f - 2.0f * t));
        }
}

void SpritePainter::FillGradient(const Shape& shape, const Color& bottomColor, float y0,
                                 const Color& topColor, float y1) {
    for (int y = 0; y < _height; ++y) {
        // The colour depends on the row alone, so it is computed once per row, at the pixel
        // centre's height.
        Color c = Color::Lerp(bottomColor, topColor, Mathf::InverseLerp(y0, y1, y + 0.5f));
        for (int x = 0; x < _width; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            Blend(y * _width + x, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

std::vector<uint8_t> SpritePainter::Pixels() const {
    size_t n = static_cast<size_t>(_width * _height);
    std::vector<float> rgb(n * 3, 0.0f);
    std::vector<uint8_t> known(n, 0);
    for (size_t i = 0; i < n; ++i) {
        float a = _rgba[i * 4 + 3];
        // With almost no alpha the division would magnify rounding errors, so such pixels take
        // their colour from neighbours instead.
        if (a > 1e-4f) {
            for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = _rgba[i * 4 + k] / a;
            known[i] = 1;
        }
    }
    // Bleed colours into transparent pixels a few rings out, so bilinear filtering and mip
    // levels blend edges towards the shape's own colour instead of black.
    std::vector<size_t> frontier;
    for (int pass = 0; pass < 8; ++pass) {
        frontier.clear();
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                size_t i = static_cast<size_t>(y * _width + x);
                if (known[i]) continue;
                float sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    int ny = y + dy;
                    if (ny < 0 || ny >= _height) continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx;
                        if (nx < 0 || nx >= _width) continue;
                        size_t j = static_cast<size_t>(ny * _width + nx);
                        if (known[j] != 1) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += rgb[j * 3 + k];
                        ++count;
                    }
                }
                if (count == 0) continue;
                for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = sum[k] / static_cast<float>(count);
                // Collected now and marked known only after the scan, so that a pass reads just
                // the earlier rings. Marking at once would smear colour along the scan direction.
                frontier.push_back(i);
            }
        // Nothing was filled: either all pixels are known or the image is blank.
        if (frontier.empty()) break;
        for (size_t i : frontier) known[i] = 1;
    }
    std::vector<uint8_t> out(n * 4);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (size_t i = 0; i < n; ++i) {
        bool any = known[i] != 0;
        // Pixels the bleeding did not reach become white; their alpha still comes from the buffer.
        for (int k = 0; k < 3; ++k) out[i * 4 + k] = byte(any ? rgb[i * 3 + k] : 1.0f);
        out[i * 4 + 3] = byte(_rgba[i * 4 + 3]);
    }
    return out;
}

float SpritePainter::Circle(Vector2 p, Vector2 center, float radius) {
    return (p - center).Magnitude() - radius;
}

float SpritePainter::RoundedBox(Vector2 p, Vector2 center, Vector2 halfSize, float radius) {
    // A radius beyond the shorter half side would leave no straight core, so it is limited to
    // that.
    radius = std::min({radius, halfSize.x, halfSize.y});
    // q is measured from the centre of the nearest corner's circle. For half size (10, 5), radius
    // 2 and a point 12 to the right of the centre, q is (4, -3): the outside length 4 minus the
    // radius gives a distance of 2.
    Vector2 q{std::fabs(p.x - center.x) - halfSize.x + radius,
              std::fabs(p.y - center.y) - halfSize.y + radius};
    Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SpritePainter::Capsule(Vector2 p, Vector2 a, Vector2 b, float radius) {
    Vector2 pa = p - a, ba = b - a;
    float len2 = ba.SqrMagnitude();
    // The place of the nearest point along the segment, 0 at a and 1 at b. When both ends coincide
    // it stays 0 and the capsule becomes a circle.
    float h = len2 > 0.0f ? std::clamp(Vector2::Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).Magnitude() - radius;
}

float SpritePainter::Polygon(Vector2 p, const Vector2* v, size_t n) {
    // Too few points enclose no area; the huge distance counts as far outside, so nothing is
    // painted.
    if (n < 3) return 1e9f;
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i by one and starts at the last vertex, so the closing edge is included. Distances
    // stay squared until the single root at the end.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vector2 e = v[j] - v[i];
        Vector2 w = p - v[i];
        float len2 = e.SqrMagnitude();
        float t = len2 > 0.0f ? std::clamp(Vector2::Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
        Vector2 b = w - e * t;
        d = std::min(d, b.SqrMagnitude());
        // Crossing number: flip the sign for each edge the horizontal ray crosses.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Upward and downward edges are tested separately. Each includes its lower end and
        // excludes its upper one, so a vertex level with the point is not counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<Vector2> SpritePainter::StarPoints(Vector2 center, float outer, float inner, int tips) {
    std::vector<Vector2> pts;
    for (int i = 0; i < tips * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        // Starts at the top, with y pointing up, and alternates outer and inner radius: 5 tips
        // give 10 points 36 degrees apart.
        float angle = Mathf::PI * 0.5f + Mathf::PI * i / tips;
        pts.push_back({center.x + r * std::cos(angle), center.y + r * std::sin(angle)});
    }
    return pts;
}

Vector2 SpritePainter::Rotate(Vector2 p, Vector2 center, float degrees) {
    // Negated so that positive degrees turn clockwise with y up: (1, 0) about the origin by 90
    // becomes (0, -1). Applied to the sample point before measuring, it turns the painted shape
    // the opposite way.
    float r = -degrees * Mathf::Deg2Rad;
    Vector2 d = p - center;
    return {center.x + d.x * std::cos(r) - d.y * std::sin(r),
            center.y + d.x * std::sin(r) + d.y * std::cos(r)};
}
