#include "content/src/props/PropShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshBuilder.h"

namespace {

Vector3 Radial(float radians) {
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

// The direction of rising angle at an angle (the tangent of the circle).
Vector3 Tangent(float radians) {
    return {std::cos(radians), 0.0f, -std::sin(radians)};
}

Color OutsideAt(const TurnedShape& s, float y) {
    Color c = s.outside;
    for (const auto& [from, colour] : s.bands)
        if (y >= from) c = colour;
    return c;
}

// The inner radius of the material at a height, looking from the segment that starts there
// upward (above = true) or ends there (above = false); 0 where the shape is solid.
float InnerAt(const TurnedShape& s, float y, bool above) {
    if (s.wall <= 0.0f) return 0.0f;
    bool inBase = above ? y < s.base - 1e-6f : y <= s.base + 1e-6f;
    if (inBase) return 0.0f;
    float r = PropShapes::RadiusAt(s.profile, y);
    return std::max(r - s.wall, r * 0.35f);
}

// A ring sector (or a disc when inner is 0) at height y facing up or down.
void Ring(MeshBuilder& b, const std::vector<float>& angles, float y, float inner, float outer,
          bool up, const Color& colour) {
    b.SetColor(colour);
    Vector3 n = up ? Vector3::Up() : Vector3::Down();
    if (inner <= 1e-6f) {
        int centre = b.AddVertex({0.0f, y, 0.0f}, n);
        int prev = -1;
        for (float a : angles) {
            int v = b.AddVertex(Radial(a) * outer + Vector3(0, y, 0), n);
            if (prev >= 0) b.AddTriangle(centre, prev, v);
            prev = v;
        }
        return;
    }
    int prevIn = -1, prevOut = -1;
    for (float a : angles) {
        int vi = b.AddVertex(Radial(a) * inner + Vector3(0, y, 0), n);
        int vo = b.AddVertex(Radial(a) * outer + Vector3(0, y, 0), n);
        if (prevIn >= 0) b.AddQuad(prevIn, prevOut, vo, vi);
        prevIn = vi;
        prevOut = vo;
    }
}

// The part of a convex polygon on one side of a line along an axis (x when axis is 0, y when
// 1): keep is +1 for coordinates at or above the limit, -1 for at or below it.
std::vector<Vector2> ClipAxis(const std::vector<Vector2>& poly, int axis, float limit, float keep) {
    std::vector<Vector2> out;
    auto side = [&](const Vector2& p) { return ((axis == 0 ? p.x : p.y) - limit) * keep; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2& p = poly[i];
        const Vector2& q = poly[(i + 1) % poly.size()];
        float sp = side(p), sq = side(q);
        if (sp >= 0.0f) out.push_back(p);
        if ((sp > 0.0f && sq < 0.0f) || (sp < 0.0f && sq > 0.0f))
            out.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    return out;
}

}  // namespace

void PropShapes::TurnedPiece(MeshBuilder& b, const TurnedShape& s, float a0, float a1, float y0,
                             float y1) {
    if (s.profile.size() < 2 || y1 <= y0) return;
    const float top = s.profile.back().y;
    y0 = std::max(y0, 0.0f);
    y1 = std::min(y1, top);
    if (y1 <= y0) return;
    bool full = a1 - a0 >= 359.99f;
    bool hollow = s.wall > 0.0f;

    // Heights: the cut heights, every profile corner, band edge and the inner floor between.
    std::vector<float> ys{y0, y1};
    for (const Vector2& p : s.profile) ys.push_back(p.y);
    for (const auto& band : s.bands) ys.push_back(band.first);
    if (hollow) ys.push_back(s.base);
    std::sort(ys.begin(), ys.end());
    std::vector<float> heights;
    for (float y : ys)
        if (y >= y0 - 1e-6f && y <= y1 + 1e-6f && (heights.empty() || y - heights.back() > 1e-5f))
            heights.push_back(std::clamp(y, y0, y1));

    float step = 360.0f / static_cast<float>(std::max(s.sides, 3));
    int n = std::max(1, static_cast<int>(std::ceil((a1 - a0) / step - 1e-3f)));
    if (full) n = std::max(s.sides, 3);
    float span = full ? 360.0f : a1 - a0;
    std::vector<float> angles;
    for (int j = 0; j <= n; ++j)
        angles.push_back((a0 + span * static_cast<float>(j) / static_cast<float>(n)) *
                         Mathf::Deg2Rad);

    // Outside and inside walls, one band of quads per height segment (crisp along the
    // profile, smooth around it).
    for (size_t i = 0; i + 1 < heights.size(); ++i) {
        float ya = heights[i], yb = heights[i + 1];
        float ra = RadiusAt(s.profile, ya), rb = RadiusAt(s.profile, yb);
        Vector2 no = Vector2{yb - ya, -(rb - ra)}.Normalized();
        b.SetColor(OutsideAt(s, (ya + yb) * 0.5f));
        int prevA = -1, prevB = -1;
        for (float a : angles) {
            Vector3 rad = Radial(a);
            Vector3 normal = (rad * no.x + Vector3::Up() * no.y).Normalized();
            int va = b.AddVertex(rad * ra + Vector3(0, ya, 0), normal);
            int vb = b.AddVertex(rad * rb + Vector3(0, yb, 0), normal);
            if (prevA >= 0) b.AddQuad(prevA, va, vb, prevB);
            prevA = va;
            prevB = vb;
        }
        float ia = InnerAt(s, ya, true), ib = InnerAt(s, yb, false);
        if (!hollow || ia <= 0.0f || ib <= 0.0f) continue;
        Vector2 ni = Vector2{yb - ya, -(ib - ia)}.Normalized();
        b.SetColor(s.inside);
        prevA = prevB = -1;
        for (float a : angles) {
            Vector3 rad = Radial(a);
            Vector3 normal = -(rad * ni.x + Vector3::Up() * ni.y).Normalized();
            int va = b.AddVertex(rad * ia + Vector3(0, ya, 0), normal);
            int vb = b.AddVertex(rad * ib + Vector3(0, yb, 0), normal);
            if (prevA >= 0) b.AddQuad(prevA, va, vb, prevB);
            prevA = va;
            prevB = vb;
        }
    }

    // Bottom and top: the real bottom and rim in the outside colour, cuts in the inside one.
    Ring(b, angles, y0, InnerAt(s, y0, true), RadiusAt(s.profile, y0), false,
         y0 <= 1e-6f ? OutsideAt(s, 0.0f) : s.inside);
    Ring(b, angles, y1, InnerAt(s, y1, false), RadiusAt(s.profile, y1), true,
         y1 >= top - 1e-6f ? OutsideAt(s, top) : s.inside);
    if (hollow && s.base > y0 + 1e-6f && s.base < y1 - 1e-6f)
        Ring(b, angles, s.base, 0.0f, InnerAt(s, s.base, true), true, s.inside);
    if (full) return;

    // The two broken side faces, between the outside and the inside (or the axis).
    b.SetColor(s.inside);
    for (int side = 0; side < 2; ++side) {
        float a = side == 0 ? angles.front() : angles.back();
        Vector3 rad = Radial(a);
        Vector3 normal = Tangent(a) * (side == 0 ? -1.0f : 1.0f);
        for (size_t i = 0; i + 1 < heights.size(); ++i) {
            float ya = heights[i], yb = heights[i + 1];
            float oa = RadiusAt(s.profile, ya), ob = RadiusAt(s.profile, yb);
            float ia = InnerAt(s, ya, true), ib = InnerAt(s, yb, false);
            int v0 = b.AddVertex(rad * oa + Vector3(0, ya, 0), normal);
            int v1 = b.AddVertex(rad * ob + Vector3(0, yb, 0), normal);
            int v2 = b.AddVertex(rad * ib + Vector3(0, yb, 0), normal);
            int v3 = b.AddVertex(rad * ia + Vector3(0, ya, 0), normal);
            b.AddQuad(v0, v1, v2, v3);
        }
    }
}

void PropShapes::Shard(MeshBuilder& b, const std::vector<Vector2>& outline, float depth,
                       const Color& face, const Color& edge) {
    if (outline.size() < 3) return;
    std::vector<Vector2> poly = outline;
    float area = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2& p = poly[i];
        const Vector2& q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - p.y * q.x;
    }
    if (area < 0.0f) std::reverse(poly.begin(), poly.end());
    float z = depth * 0.5f;
    b.SetColor(face);
    for (float side : {-1.0f, 1.0f}) {
        int first = -1, prev = -1;
        for (const Vector2& p : poly) {
            int v = b.AddVertex({p.x, p.y, side * z}, {0.0f, 0.0f, side});
            if (first < 0)
                first = v;
            else if (prev != first)
                b.AddTriangle(first, prev, v);
            prev = v;
        }
    }
    b.SetColor(edge);
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2& p = poly[i];
        const Vector2& q = poly[(i + 1) % poly.size()];
        Vector2 e = q - p;
        Vector3 n = Vector3(e.y, -e.x, 0.0f).Normalized();
        int v0 = b.AddVertex({p.x, p.y, -z}, n);
        int v1 = b.AddVertex({q.x, q.y, -z}, n);
        int v2 = b.AddVertex({q.x, q.y, z}, n);
        int v3 = b.AddVertex({p.x, p.y, z}, n);
        b.AddQuad(v0, v1, v2, v3);
    }
}

void PropShapes::Wrapped(MeshBuilder& b, const std::vector<Vector2>& outline, float radius,
                         float centre, const Color& colour, float a0, float a1, float y0,
                         float y1) {
    if (outline.size() < 3 || radius <= 0.0f) return;
    // In (degrees, height) the wrap is an affine map of the outline, so it stays convex and
    // clips like a flat shape.
    std::vector<Vector2> poly;
    for (const Vector2& p : outline) poly.push_back({centre + p.x / radius * Mathf::Rad2Deg, p.y});
    poly = ClipAxis(poly, 0, a0, 1.0f);
    poly = ClipAxis(poly, 0, a1, -1.0f);
    poly = ClipAxis(poly, 1, y0, 1.0f);
    poly = ClipAxis(poly, 1, y1, -1.0f);
    if (poly.size() < 3) return;
    float lo = poly[0].x, hi = poly[0].x;
    for (const Vector2& p : poly) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    // Slices of a few degrees keep the flat triangles on the curve (0.7 mm off at 0.2 m).
    const float maxStep = 9.0f;
    int slices = std::max(1, static_cast<int>(std::ceil((hi - lo) / maxStep)));
    b.SetColor(colour);
    for (int k = 0; k < slices; ++k) {
        float s0 = lo + (hi - lo) * static_cast<float>(k) / static_cast<float>(slices);
        float s1 = lo + (hi - lo) * static_cast<float>(k + 1) / static_cast<float>(slices);
        std::vector<Vector2> slice = ClipAxis(ClipAxis(poly, 0, s0, 1.0f), 0, s1, -1.0f);
        if (slice.size() < 3) continue;
        std::vector<int> ids;
        for (const Vector2& p : slice) {
            Vector3 rad = Radial(p.x * Mathf::Deg2Rad);
            ids.push_back(b.AddVertex(rad * radius + Vector3(0, p.y, 0), rad));
        }
        for (size_t i = 1; i + 1 < ids.size(); ++i) {
            Vector2 e1 = slice[i] - slice[0], e2 = slice[i + 1] - slice[0];
            // Slivers left where the outline touches a cut add nothing but bad normals.
            if (std::fabs(e1.x * e2.y - e1.y * e2.x) > 1e-7f)
                b.AddTriangle(ids[0], ids[i], ids[i + 1]);
        }
    }
}

void PropShapes::Block(MeshBuilder& b, const Vector3& center, const Vector3& size, float radius,
                       const Color& colour, int segments) {
    b.SetColor(colour).PushTransform(center).ChamferBox(size, radius, segments).PopTransform();
}

void PropShapes::Post(MeshBuilder& b, const Vector3& center, float radius, float height,
                      const Color& colour, int sides, float bevel) {
    b.SetColor(colour).PushTransform(center).Cylinder(radius, height, sides, bevel).PopTransform();
}

Color PropShapes::Shade(const Color& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

float PropShapes::RadiusAt(const std::vector<Vector2>& profile, float y) {
    if (profile.empty()) return 0.0f;
    if (y <= profile.front().y) return profile.front().x;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vector2& p = profile[i];
        const Vector2& q = profile[i + 1];
        if (y <= q.y) {
            float t = q.y - p.y > 1e-6f ? (y - p.y) / (q.y - p.y) : 1.0f;
            return p.x + (q.x - p.x) * t;
        }
    }
    return profile.back().x;
}
