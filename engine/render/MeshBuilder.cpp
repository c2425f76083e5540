/*
 * Turns shape parameters into vertices and triangles that gather in shared arrays until Build or
 * BuildInto hands them to a Mesh. Cylinders, cones, spheres and capsules only lay out a profile
 * and leave the surface to Lathe. Geometry ends up in AddVertex, which applies the transform and
 * colour in force at that moment, and AddTriangle, which picks the winding from the vertex
 * normals. A shape must therefore supply outward normals but may list its corners either way
 * round, and state has to be set before the shape it is meant for.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"

namespace {

// Unit direction in the XZ plane: angle 0 points along +Z and a quarter turn along +X.
Vector3 Radial(float angle) {
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

// Positive when b lies counter-clockwise of a: (1, 0) and (0, 1) give 1, swapped they give -1.
float Cross2(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

// Compares the side of p against each edge, so either winding works. A zero counts as neither
// sign, which makes points on the border count as inside.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    float d1 = Cross2(b - a, p - a), d2 = Cross2(c - b, p - b), d3 = Cross2(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping of a simple counter-clockwise polygon; returns index triples.
std::vector<int> Triangulate(const std::vector<Vector2>& poly) {
    // v holds the indices of the corners not yet clipped, in outline order; the triples in out
    // refer to poly, not to v.
    std::vector<int> out, v(poly.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
    int guard = static_cast<int>(v.size() * v.size()) + 8;
    // Each pass removes one corner or leaves the loop, so a pentagon is down to a triangle after
    // two passes.
    while (v.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < v.size(); ++i) {
            int a = v[(i + v.size() - 1) % v.size()], b = v[i], c = v[(i + 1) % v.size()];
            // Relies on counter-clockwise order: a reflex corner gives a negative cross product
            // and a straight one about zero, and neither can be an ear.
            if (Cross2(poly[b] - poly[a], poly[c] - poly[b]) <= 1e-9f) continue;
            bool inside = false;
            for (int k : v)
                if (k != a && k != b && k != c && InTriangle(poly[k], poly[a], poly[b], poly[c]))
                    inside = true;
            if (inside) continue;
            out.insert(out.end(), {a, b, c});
            // Erasing shifts the later positions, so the scan stops here and starts afresh on the
            // shorter outline.
            v.erase(v.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    // What is left (a triangle, or a polygon without ears when the outline self-intersects)
    // is fanned so nothing is lost.
    for (size_t i = 1; i + 1 < v.size(); ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
    return out;
}

}  // namespace

// One list must exist from the start, because _subMesh begins at 0 and AddTriangle indexes with it
// directly.
MeshBuilder::MeshBuilder() {
    _subMeshes.resize(1);
}

MeshBuilder& MeshBuilder::SetColor(const Color& c) {
    _color = c;
    return *this;
}

// The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1, 1) the
// surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5, 1, 0);
// their dot product is still 0.
MeshBuilder& MeshBuilder::SetTransform(const Matrix4& m) {
    _transform = m;
    _normalMatrix = m.Inverse().Transposed();
    return *this;
}

// Multiplying on the right makes m act first, inside the current frame. Only _transform is saved,
// since SetTransform derives the normal matrix again on the way back.
MeshBuilder& MeshBuilder::PushMatrix(const Matrix4& m) {
    _stack.push_back(_transform);
    return SetTransform(_transform * m);
}

MeshBuilder& MeshBuilder::PushTransform(const Vector3& position, const Vector3& eulerDegrees,
                                        const Vector3& scale) {
    return PushMatrix(Matrix4::TRS(position, Quaternion::Euler(eulerDegrees), scale));
}

// Restores the transform saved by the matching push, discarding any SetTransform made in between.
// Colour and sub-mesh are not on the stack and stay as they are.
MeshBuilder& MeshBuilder::PopTransform() {
    if (_stack.empty()) {
        Log::Warning("MeshBuilder: PopTransform without a matching PushTransform");
        return SetTransform(Matrix4::Identity());
    }
    Matrix4 m = _stack.back();
    _stack.pop_back();
    return SetTransform(m);
}

// Out-of-range indices are clamped, so -1 selects 0 and 100 selects 63. Lists are only added:
// choosing 3 on a new builder makes four, with 1 and 2 empty until they are used.
MeshBuilder& MeshBuilder::SetSubMesh(int index) {
    _subMesh = std::clamp(index, 0, 63);
    if (static_cast<int>(_subMeshes.size()) <= _subMesh) _subMeshes.resize(_subMesh + 1);
    return *this;
}

MeshBuilder& MeshBuilder::Box(const Vector3& size) {
    Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        // The two other axes in cyclic order: X gives Y and Z, Z gives X and Y.
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            Vector3 n, du, dv, c;
            // Only one component of each vector is written; the rest rely on Vector3 starting at
            // zero.
            n[axis] = s;
            c[axis] = s * h[axis];
            du[u] = h[u];
            dv[v] = h[v];
            // Both signs use the same corner order, and AddTriangle turns the face that would
            // point inward. Each face has its own four vertices, 24 per box, so normals do not
            // blend over the edges.
            FlatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n, {1, 1});
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::ChamferBox(const Vector3& size, float radius, int segments, bool smooth) {
    Vector3 h = size * 0.5f;
    // Beyond half the shortest side, bevels from opposite faces would overlap and the inner box
    // would turn inside out.
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (r < 1e-5f) return Box(size);
    segments = std::clamp(segments, 1, 8);
    Vector3 inner = h - Vector3(r, r, r);
    // Grid lines per axis: through the bevel band, across the flat part, through the band.
    auto lines = [&](int axis) {
        // With h 0.4, radius 0.06 and one segment the lines are -0.4, -0.34, 0.34 and 0.4.
        std::vector<float> c;
        for (int k = 0; k <= segments; ++k)
            c.push_back(-h[axis] + (h[axis] - inner[axis]) * k / segments);
        for (int k = 0; k <= segments; ++k) {
            float x = inner[axis] + (h[axis] - inner[axis]) * k / segments;
            // When inner is 0 on this axis both bands meet at 0, and keeping both lines would make
            // a column of zero width.
            if (k == 0 && x - c.back() < 1e-6f) continue;  // a side that is all bevel
            c.push_back(x);
        }
        return c;
    };
    // A point of the outer box moves onto the rounded surface: out from the nearest point of
    // the inner box by the radius.
    auto round = [&](const Vector3& q, Vector3& n) {
        Vector3 in{std::clamp(q.x, -inner.x, inner.x), std::clamp(q.y, -inner.y, inner.y),
                   std::clamp(q.z, -inner.z, inner.z)};
        // q sits on the outer box, so it is at least r away from in and there is a direction to
        // normalise. Over the flat part that direction is the face normal and q stays put; at a
        // corner it is the diagonal.
        n = (q - in).Normalized();
        return in + n * r;
    };
    // Faces share no vertices, yet neighbours run through the same grid lines and the same
    // rounding along their common edge, so positions and normals match there and no gap opens.
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        std::vector<float> cu = lines(u), cv = lines(v);
        for (float s : {-1.0f, 1.0f}) {
            Vector3 faceNormal;
            faceNormal[axis] = s;
            auto corner = [&](size_t i, size_t j, Vector3& n) {
                Vector3 q;
                q[axis] = s * h[axis];
                q[u] = cu[i];
                q[v] = cv[j];
                return round(q, n);
            };
            // Measured on the outer box before rounding, so each face spans 0 to 1: with size 0.8
            // the line at -0.34 gets 0.075.
            auto uvAt = [&](size_t i, size_t j) {
                return Vector2{(cu[i] + h[u]) / size[u], (cv[j] + h[v]) / size[v]};
            };
            if (smooth) {
                // Cells share vertices so that light blends over the bevel. The middle cell still
                // looks flat because its four corners all carry the face normal.
                std::vector<int> idx(cu.size() * cv.size());
                for (size_t j = 0; j < cv.size(); ++j)
                    for (size_t i = 0; i < cu.size(); ++i) {
                        Vector3 n;
                        Vector3 p = corner(i, j, n);
                        idx[j * cu.size() + i] = AddVertex(p, n, uvAt(i, j));
                    }
                for (size_t j = 0; j + 1 < cv.size(); ++j)
                    for (size_t i = 0; i + 1 < cu.size(); ++i)
                        AddQuad(idx[j * cu.size() + i], idx[j * cu.size() + i + 1],
                                idx[(j + 1) * cu.size() + i + 1], idx[(j + 1) * cu.size() + i]);
            } else {
                for (size_t j = 0; j + 1 < cv.size(); ++j)
                    for (size_t i = 0; i + 1 < cu.size(); ++i) {
                        Vector3 n0, n1, n2, n3;
                        Vector3 a = corner(i, j, n0), b = corner(i + 1, j, n1);
                        Vector3 c = corner(i + 1, j + 1, n2), d = corner(i, j + 1, n3);
                        // Each cell gets four vertices of its own and one averaged normal, which
                        // shows it as a single facet.
                        FlatQuad(a, b, c, d, (n0 + n1 + n2 + n3).Normalized(), {1, 1});
                    }
            }
        }
    }
    return *this;
}

// Radius 0.05, height 0.3 and bevel 0.01 give the profile (0, -0.15), (0.04, -0.15), (0.05,
// -0.14), (0.05, 0.14), (0.04, 0.15), (0, 0.15). A bevel at its limit makes neighbouring points
// coincide, and Lathe drops the repeats.
MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int sides, float bevel,
                                   bool smooth) {
    float y = height * 0.5f;
    float b = std::clamp(bevel, 0.0f, std::min(radius, y));
    std::vector<Vector2> p;
    p.push_back({0.0f, -y});
    if (b > 0.0f) {
        p.push_back({radius - b, -y});
        p.push_back({radius, -y + b});
        p.push_back({radius, y - b});
        p.push_back({radius - b, y});
    } else {
        p.push_back({radius, -y});
        p.push_back({radius, y});
    }
    p.push_back({0.0f, y});
    return Lathe(p, sides, false, smooth);
}

MeshBuilder& MeshBuilder::TaperedCylinder(float bottomRadius, float topRadius, float height,
                                          int sides, bool smooth) {
    float y = height * 0.5f;
    std::vector<Vector2> p{{0.0f, -y}, {bottomRadius, -y}, {topRadius, y}, {0.0f, y}};
    return Lathe(p, sides, false, smooth);
}

// With a top radius of 0 the last two profile points coincide, so Lathe drops one and no top cap
// is made.
MeshBuilder& MeshBuilder::Cone(float radius, float height, int sides, bool smooth) {
    return TaperedCylinder(radius, 0.0f, height, sides, smooth);
}

MeshBuilder& MeshBuilder::Sphere(float radius, int sides, int rings, bool smooth) {
    rings = std::max(rings, 2);
    std::vector<Vector2> p;
    for (int i = 0; i <= rings; ++i) {
        // Runs from the bottom pole at 0 to the top pole at PI, the bottom-up order Lathe needs
        // for outward normals.
        float a = Mathf::PI * i / rings;
        p.push_back({radius * std::sin(a), -radius * std::cos(a)});
    }
    return Lathe(p, sides, smooth, smooth);
}

MeshBuilder& MeshBuilder::Capsule(float radius, float height, int sides, int rings) {
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below twice
    // the radius gives 0, which leaves a sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    rings = std::max(rings / 2, 1);
    std::vector<Vector2> p;
    for (int i = 0; i <= rings; ++i) {
        float a = Mathf::PI * 0.5f * i / rings;
        p.push_back({radius * std::sin(a), -half - radius * std::cos(a)});
    }
    // Starts at the equator again, and the gap between the two equator points forms the straight
    // wall. Without a straight part they coincide and Lathe keeps one.
    for (int i = 0; i <= rings; ++i) {
        float a = Mathf::PI * 0.5f * i / rings;
        p.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    }
    return Lathe(p, sides, true, true);
}

MeshBuilder& MeshBuilder::Torus(float majorRadius, float minorRadius, int majorSegments,
                                int minorSegments) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    int base = VertexCount();
    // Both loops include their end value, repeating the first ring and column so that the texture
    // coordinate can reach 1 there instead of jumping back to 0. The default 20 by 10 segments
    // make 231 vertices.
    for (int i = 0; i <= majorSegments; ++i) {
        float theta = 2.0f * Mathf::PI * i / majorSegments;
        Vector3 radial = Radial(theta);
        for (int j = 0; j <= minorSegments; ++j) {
            float phi = 2.0f * Mathf::PI * j / minorSegments;
            // Direction from the tube centre: phi 0 points away from the ring's axis, a quarter
            // turn points up.
            Vector3 n = radial * std::cos(phi) + Vector3::Up() * std::sin(phi);
            AddVertex(
                radial * majorRadius + n * minorRadius, n,
                {static_cast<float>(i) / majorSegments, static_cast<float>(j) / minorSegments});
        }
    }
    int stride = minorSegments + 1;
    for (int i = 0; i < majorSegments; ++i)
        for (int j = 0; j < minorSegments; ++j)
            AddQuad(base + i * stride + j, base + (i + 1) * stride + j,
                    base + (i + 1) * stride + j + 1, base + i * stride + j + 1);
    return *this;
}

MeshBuilder& MeshBuilder::Plane(const Vector2& size, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    int base = VertexCount();
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            float u = static_cast<float>(i) / cellsX, v = static_cast<float>(j) / cellsZ;
            AddVertex({(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, Vector3::Up(), {u, v});
        }
    int stride = cellsX + 1;
    // Cells share corners. With 2 by 1 cells the stride is 3, and the second cell uses 1, 2, 5 and
    // 4 counted from base.
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i)
            AddQuad(base + j * stride + i, base + j * stride + i + 1,
                    base + (j + 1) * stride + i + 1, base + (j + 1) * stride + i);
    return *this;
}

MeshBuilder& MeshBuilder::Lathe(const std::vector<Vector2>& profile, int sides, bool smoothProfile,
                                bool smoothAround) {
    sides = std::max(sides, 3);
    // Drop repeated points; they would make zero-length segments without a normal.
    std::vector<Vector2> p;
    for (const Vector2& q : profile)
        if (p.empty() || (q - p.back()).SqrMagnitude() > 1e-12f) p.push_back(q);
    // A single distinct point has no segment to sweep, so nothing is added.
    if (p.size() < 2) return *this;
    size_t segs = p.size() - 1;
    std::vector<Vector2> segNormal(segs);
    std::vector<float> along(p.size(), 0.0f);
    // A wall going straight up, d = (0, 1), gets the normal (1, 0), and a bottom cap going
    // outward, d = (1, 0), gets (0, -1). The running length in along spaces the texture by
    // distance rather than by point count.
    for (size_t i = 0; i < segs; ++i) {
        Vector2 d = p[i + 1] - p[i];
        // Outward in the (radius, y) plane for a profile that runs bottom-up on the outside.
        segNormal[i] = Vector2{d.y, -d.x}.Normalized();
        along[i + 1] = along[i] + d.Magnitude();
    }
    float total = along.back() > 0.0f ? along.back() : 1.0f;
    // Normal at one end of a segment. At a smoothed point both neighbouring segments compute the
    // same average, so their separate vertices shade as one; the first and last points keep their
    // own segment's normal.
    auto normalAt = [&](size_t seg, bool atEnd) {
        Vector2 n = segNormal[seg];
        if (!smoothProfile) return n;
        size_t point = atEnd ? seg + 1 : seg;
        // Smooth across the corner at this profile point, but never across a pole.
        if (point > 0 && point < segs && p[point].x > 1e-6f)
            n = (segNormal[point - 1] + segNormal[point]).Normalized();
        return n;
    };
    // Each segment emits its own vertices instead of sharing them with the next, which is what
    // allows a crisp corner in the profile.
    for (size_t s = 0; s < segs; ++s) {
        Vector2 n0 = normalAt(s, false), n1 = normalAt(s, true);
        if (smoothAround) {
            int base = VertexCount();
            for (int j = 0; j <= sides; ++j) {
                float a = 2.0f * Mathf::PI * j / sides;
                Vector3 rad = Radial(a);
                float u = static_cast<float>(j) / sides;
                AddVertex(rad * p[s].x + Vector3::Up() * p[s].y,
                          (rad * n0.x + Vector3::Up() * n0.y).Normalized(), {u, along[s] / total});
                AddVertex(rad * p[s + 1].x + Vector3::Up() * p[s + 1].y,
                          (rad * n1.x + Vector3::Up() * n1.y).Normalized(),
                          {u, along[s + 1] / total});
            }
            for (int j = 0; j < sides; ++j) {
                // Lower and upper vertices alternate, so the first side uses 0, 2, 3 and 1 from
                // base. At a pole two of them coincide and AddTriangle drops the empty half of the
                // quad.
                int a = base + j * 2, b = a + 1, c = a + 3, d = a + 2;
                AddQuad(a, d, c, b);
            }
        } else {
            for (int j = 0; j < sides; ++j) {
                float a0 = 2.0f * Mathf::PI * j / sides, a1 = 2.0f * Mathf::PI * (j + 1) / sides;
                // The facet's normal is taken at its middle angle: with 4 sides the first spans 0
                // to 90 degrees and faces 45.
                Vector3 r0 = Radial(a0), r1 = Radial(a1), rm = Radial((a0 + a1) * 0.5f);
                Vector3 n = (rm * segNormal[s].x + Vector3::Up() * segNormal[s].y).Normalized();
                Vector3 A = r0 * p[s].x + Vector3::Up() * p[s].y;
                Vector3 B = r1 * p[s].x + Vector3::Up() * p[s].y;
                Vector3 C = r1 * p[s + 1].x + Vector3::Up() * p[s + 1].y;
                Vector3 D = r0 * p[s + 1].x + Vector3::Up() * p[s + 1].y;
                FlatQuad(A, B, C, D, n, {1, 1});
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Prism(const std::vector<Vector2>& outline, float depth) {
    std::vector<Vector2> poly;
    for (const Vector2& q : outline)
        if (poly.empty() || (q - poly.back()).SqrMagnitude() > 1e-12f) poly.push_back(q);
    // An outline that repeats its first point to close itself would otherwise leave an edge of
    // zero length.
    if (poly.size() > 1 && (poly.front() - poly.back()).SqrMagnitude() <= 1e-12f) poly.pop_back();
    if (poly.size() < 3) {
        Log::Warning("MeshBuilder: a prism outline needs at least 3 distinct points");
        return *this;
    }
    // Sums to twice the signed area, negative for a clockwise outline: (0,0), (0,1), (1,1), (1,0)
    // gives -2. Such an outline is reversed because Triangulate and the wall normals below need
    // counter-clockwise order.
    float area = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) area += Cross2(poly[i], poly[(i + 1) % poly.size()]);
    if (area < 0.0f) std::reverse(poly.begin(), poly.end());
    Vector2 lo = poly[0], hi = poly[0];
    for (const Vector2& q : poly) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // The lower limit keeps the texture coordinates from dividing by zero when the outline has no
    // extent along an axis.
    Vector2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
    float z = depth * 0.5f;
    std::vector<int> tris = Triangulate(poly);
    for (float side : {-1.0f, 1.0f}) {
        int base = VertexCount();
        for (const Vector2& q : poly)
            AddVertex({q.x, q.y, side * z}, {0.0f, 0.0f, side},
                      {(q.x - lo.x) / span.x, (q.y - lo.y) / span.y});
        // One triangulation serves both caps; AddTriangle winds them oppositely because their
        // normals differ.
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            AddTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
    }
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % poly.size()];
        Vector2 e = b - a;
        // Outward for counter-clockwise order: a bottom edge running along +X gets (0, -1, 0).
        Vector3 n = Vector3(e.y, -e.x, 0.0f).Normalized();
        FlatQuad({a.x, a.y, -z}, {b.x, b.y, -z}, {b.x, b.y, z}, {a.x, a.y, z}, n, {1, 1});
    }
    return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh) {
    if (!mesh.Validate()) return *this;
    if (mesh.Normals().empty() && !mesh.Vertices().empty()) {
        // Normals steer the winding here; a mesh without them gets computed ones.
        std::shared_ptr<Mesh> copy = mesh.Clone();
        copy->RecalculateNormals();
        return Append(*copy);
    }
    const auto& pos = mesh.Vertices();
    const auto& nrm = mesh.Normals();
    const auto& uvs = mesh.UVs();
    const auto& col = mesh.Colors();
    int base = VertexCount();
    Color keep = _color;
    for (size_t i = 0; i < pos.size(); ++i) {
        // AddVertex reads the colour from _color, so the product is placed there for each vertex
        // and the caller's colour is put back after the loop.
        _color = col.empty() ? keep : col[i] * keep;
        AddVertex(pos[i], nrm.empty() ? Vector3::Up() : nrm[i], uvs.empty() ? Vector2{} : uvs[i]);
    }
    _color = keep;
    const auto& idx = mesh.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        AddTriangle(base + static_cast<int>(idx[i]), base + static_cast<int>(idx[i + 1]),
                    base + static_cast<int>(idx[i + 2]));
    return *this;
}

// The transform is baked in here, so later changes leave existing vertices alone. All four arrays
// grow together and must keep equal lengths, as one index addresses them all.
int MeshBuilder::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    _positions.push_back(_transform.MultiplyPoint3x4(position));
    _normals.push_back(TransformNormal(normal));
    _uvs.push_back(uv);
    _colors.push_back(_color);
    return static_cast<int>(_positions.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
    int n = VertexCount();
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
        Log::Warning("MeshBuilder: triangle index out of range");
        return;
    }
    // Uses transformed positions and normals, so the winding also comes out right under a
    // mirroring scale.
    Vector3 face = Vector3::Cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
    // Slivers at poles and fully bevelled sides carry no area; leave them out.
    if (face.SqrMagnitude() < 1e-16f) return;
    Vector3 ref = _normals[a] + _normals[b] + _normals[c];
    if (Vector3::Dot(face, ref) < 0.0f) std::swap(b, c);
    std::vector<uint32_t>& list = _subMeshes[_subMesh];
    list.push_back(static_cast<uint32_t>(a));
    list.push_back(static_cast<uint32_t>(b));
    list.push_back(static_cast<uint32_t>(c));
}

// Splits along the a-c diagonal; each half is checked and wound on its own, so one can be dropped
// while the other stays.
void MeshBuilder::AddQuad(int a, int b, int c, int d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

int MeshBuilder::TriangleCount() const {
    size_t n = 0;
    for (const auto& l : _subMeshes) n += l.size();
    return static_cast<int>(n / 3);
}

void MeshBuilder::Clear() {
    _positions.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    // Back to the single empty list of a new builder; _subMesh has to return to 0 with it or it
    // could index past the end.
    _subMeshes.assign(1, {});
    _subMesh = 0;
    _color = Color::White();
    _stack.clear();
    SetTransform(Matrix4::Identity());
}

// Leaves the builder untouched, so more shapes can be added and another mesh built afterwards.
std::shared_ptr<Mesh> MeshBuilder::Build() const {
    auto mesh = Mesh::Create();
    BuildInto(*mesh);
    return mesh;
}

void MeshBuilder::BuildInto(Mesh& mesh) const {
    mesh.Clear();
    mesh.SetVertices(_positions);
    mesh.SetNormals(_normals);
    mesh.SetUVs(_uvs);
    mesh.SetColors(_colors);
    mesh.SetSubMeshes(_subMeshes);
}

// The four vertices belong to this quad alone and share one normal, which keeps its edges hard.
void MeshBuilder::FlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                           const Vector3& normal, const Vector2& uvScale) {
    int i0 = AddVertex(a, normal, {0.0f, 0.0f});
    int i1 = AddVertex(b, normal, {uvScale.x, 0.0f});
    int i2 = AddVertex(c, normal, {uvScale.x, uvScale.y});
    int i3 = AddVertex(d, normal, {0.0f, uvScale.y});
    AddQuad(i0, i1, i2, i3);
}

Vector3 MeshBuilder::TransformNormal(const Vector3& n) const {
    Vector3 t = _normalMatrix.MultiplyVector(n).Normalized();
    // A normalised direction has squared length 1 and a vector without direction 0; 0.5 tells them
    // apart, and the untransformed normal stands in for the latter.
    return t.SqrMagnitude() > 0.5f ? t : n;
}
