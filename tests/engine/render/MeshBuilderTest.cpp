/*
 * Builds solids with MeshBuilder and checks them by geometry instead of against stored meshes. The
 * helpers measure the enclosed volume and match up triangle edges, which together show holes,
 * flipped faces and wrong sizes. A table of shapes runs through the same checks, and the other
 * tests cover the builder's state: transform, colour and submesh apply to the shapes added after
 * they are set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/core/Mathf.h"
#include "engine/render/MeshBuilder.h"

namespace {

using Key = std::tuple<long, long, long>;

// Rounds to a ten-thousandth of a unit, so vertices that share a place but differ in normal or
// colour, or by float error, get the same key.
Key Quantize(const Vector3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Volume enclosed by the triangles; positive when every face is wound outward.
float SignedVolume(const Mesh& m) {
    const auto& v = m.Vertices();
    const auto& idx = m.Indices();
    // Adds the signed tetrahedra that each triangle forms with the origin, a volume of a . (b x c)
    // / 6. On a closed surface the parts outside the solid cancel, wherever the origin lies. The
    // sum is a double to limit rounding over many triangles.
    double vol = 0.0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        vol += Vector3::Dot(v[idx[i]], Vector3::Cross(v[idx[i + 1]], v[idx[i + 2]]));
    return static_cast<float>(vol / 6.0);
}

// True when every directed edge (by position) is matched by exactly one reverse edge: the
// surface is closed and consistently wound.
bool ClosedAndConsistent(const Mesh& m, std::string& why) {
    const auto& v = m.Vertices();
    const auto& idx = m.Indices();
    std::map<std::pair<Key, Key>, int> directed;
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            // The modulo closes the triangle: for e = 2 the edge runs from the last corner back to
            // the first.
            Key a = Quantize(v[idx[i + e]]), b = Quantize(v[idx[i + (e + 1) % 3]]);
            ++directed[{a, b}];
        }
    for (const auto& [edge, n] : directed) {
        auto back = directed.find({edge.second, edge.first});
        int r = back == directed.end() ? 0 : back->second;
        // A reverse count of 0 means a hole or a neighbour wound the other way; a count above 1
        // means faces that overlap or share an edge they should not.
        if (n != 1 || r != 1) {
            why = "edge used " + std::to_string(n) + " times, reverse " + std::to_string(r);
            return false;
        }
    }
    return true;
}

// One row of the table: how to build a shape, and the volume and bounding size it must have.
struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    float volume;
    float volumeTolerance;  // relative
    Vector3 size;
};

TEST(MeshBuilderTest, ShapesAreClosedOutwardAndTheRightSize) {
    const float pi = Mathf::PI;
    const ShapeCase cases[] = {
        {"box",
         [](MeshBuilder& b) {
             b.Box({1, 2, 3});
         },
         6.0f,
         1e-4f,
         {1, 2, 3}},
        {"chamfer box",
         [](MeshBuilder& b) {
             // The expected volume adds up the parts of a rounded cube: the core 0.8^3 = 0.512,
             // six slabs of 0.64 x 0.1 = 0.384, twelve quarter cylinders of length 0.8, equal to
             // 2.4 of full cylinder, and eight corners that make one sphere of radius 0.1.
             b.ChamferBox({1, 1, 1}, 0.1f, 3);
         },
         0.512f + 0.384f + pi * 0.01f * 2.4f + 4.0f / 3 * pi * 0.001f,
         0.02f,
         {1, 1, 1}},
        {"flat chamfer box",
         [](MeshBuilder& b) {
             b.ChamferBox({2, 1, 1}, 0.2f, 1, false);
         },
         1.9f,
         0.05f,
         {2, 1, 1}},
        {"all-bevel box",
         [](MeshBuilder& b) {
             // A bevel of half the edge leaves no flat part, so the cube becomes a sphere of
             // radius 0.5.
             b.ChamferBox({1, 1, 1}, 0.5f, 4);
         },
         4.0f / 3 * pi * 0.125f,
         0.05f,
         {1, 1, 1}},
        {"cylinder",
         [](MeshBuilder& b) { b.Cylinder(0.5f, 1.0f, 32); },
         pi * 0.25f,
         0.01f,
         {1, 1, 1}},
        {"bevelled cylinder",
         [](MeshBuilder& b) { b.Cylinder(0.5f, 1.0f, 24, 0.1f, false); },
         pi * 0.25f,
         0.05f,
         {1, 1, 1}},
        {"cone", [](MeshBuilder& b) { b.Cone(0.5f, 1.0f, 32); }, pi * 0.25f / 3, 0.01f, {1, 1, 1}},
        {"sphere", [](MeshBuilder& b) { b.Sphere(0.5f, 32, 16); }, pi / 6, 0.03f, {1, 1, 1}},
        {"faceted sphere",
         [](MeshBuilder& b) { b.Sphere(0.5f, 8, 6, false); },
         pi / 6,
         0.25f,
         {1, 1, 1}},
        {"capsule",
         [](MeshBuilder& b) { b.Capsule(0.25f, 1.0f, 24, 12); },
         pi * 0.0625f * 0.5f + 4.0f / 3 * pi * 0.015625f,
         0.03f,
         {0.5f, 1, 0.5f}},
        {"torus",
         [](MeshBuilder& b) { b.Torus(1.0f, 0.25f, 40, 16); },
         2 * pi * pi * 0.0625f,
         0.03f,
         {2.5f, 0.5f, 2.5f}},
        {"concave prism, clockwise outline",
         [](MeshBuilder& b) {
             // An L shape: a 2 x 2 square less a 1 x 1 corner has area 3, and 3 x 0.5 deep gives
             // 1.5.
             b.Prism({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 0.5f);
         },
         1.5f,
         1e-4f,
         {2, 2, 0.5f}},
        {"mirrored cylinder",
         [](MeshBuilder& b) {
             // A mirroring scale reverses the winding, so the builder has to turn the triangles
             // round for the volume to stay positive.
             b.PushTransform({}, {}, {-1, 1, 1}).Cylinder(0.5f, 1.0f, 32);
         },
         pi * 0.25f,
         0.01f,
         {1, 1, 1}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        c.build(b);
        std::shared_ptr<Mesh> mesh = b.Build();
        // Stops the test on failure, because the code below uses the indices without checking
        // their range.
        ASSERT_TRUE(mesh->Validate());
        std::string why;
        EXPECT_TRUE(ClosedAndConsistent(*mesh, why)) << why;
        // The table's tolerance is relative, so it is scaled by the volume. Coarse shapes get more
        // room because flat facets enclose less than the curved solid.
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.volumeTolerance);
        Vector3 size = mesh->GetBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 0.02f);
        EXPECT_NEAR(size.y, c.size.y, 0.02f);
        EXPECT_NEAR(size.z, c.size.z, 0.02f);
        // Normals are unit length and agree with their triangles' facing.
        const auto& n = mesh->Normals();
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        int disagree = 0;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            // The cross product follows the winding, and the sum of the corner normals gives the
            // shaded side. A triangle without area yields 0 and counts as a disagreement as well.
            Vector3 face = Vector3::Cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
            if (Vector3::Dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) <= 0) ++disagree;
        }
        EXPECT_EQ(disagree, 0);
        for (const Vector3& nn : n) ASSERT_NEAR(nn.Magnitude(), 1.0f, 1e-3f);
    }
}

TEST(MeshBuilderTest, TransformsColoursAndSubMeshesApplyToLaterShapes) {
    MeshBuilder b;
    b.SetColor(Color::Red()).Box({1, 1, 1});
    // The index where the next shape's vertices begin, used below to find the cylinder's first
    // colour.
    int firstCount = b.VertexCount();
    b.PushTransform({2, 0, 0}, {0, 90, 0}, {1, 2, 1}).SetSubMesh(1).SetColor(Color::Blue());
    b.Cylinder(0.5f, 1.0f, 12);
    b.PopTransform();
    // Goes back to submesh 0, so its indices come from two shapes that were not added one after
    // the other.
    b.SetSubMesh(0).PushTransform({0, 3, 0}).Plane({2, 2});
    b.PopTransform();
    std::shared_ptr<Mesh> m = b.Build();
    ASSERT_EQ(m->SubMeshCount(), 2);
    // The box has 12 triangles and the plane 2: 36 + 6 = 42 indices.
    EXPECT_EQ(m->SubMeshes()[0].indexCount, 12 * 3 + 2 * 3);
    EXPECT_GT(m->SubMeshes()[1].indexCount, 0);
    EXPECT_EQ(m->Colors()[0], Color::Red());
    EXPECT_EQ(m->Colors()[firstCount], Color::Blue());
    // The cylinder is stretched to 2 m high around x = 2; the plane lies at y = 3.
    EXPECT_NEAR(m->GetBounds().Max().x, 2.5f, 1e-4f);
    EXPECT_NEAR(m->GetBounds().Min().y, -1.0f, 1e-4f);
    EXPECT_NEAR(m->GetBounds().Max().y, 3.0f, 1e-4f);
    // The plane faces up.
    EXPECT_NEAR(m->Normals().back().y, 1.0f, 1e-5f);
}

TEST(MeshBuilderTest, AppendKeepsShapeAndMultipliesColours) {
    MeshBuilder part;
    part.SetColor(Color(1, 0.5f, 0.5f, 1)).Sphere(0.5f, 12, 8);
    std::shared_ptr<Mesh> piece = part.Build();
    MeshBuilder b;
    // The piece already carries its colour, and the builder's is multiplied in per channel: (1,
    // 0.5, 0.5) x (0.5, 1, 1) = (0.5, 0.5, 0.5).
    b.SetColor(Color(0.5f, 1, 1, 1)).PushTransform({0, 1, 0}, {30, 0, 0}).Append(*piece);
    std::shared_ptr<Mesh> m = b.Build();
    // Turning and moving do not change a volume, so a difference here would mean lost or flipped
    // triangles.
    EXPECT_NEAR(SignedVolume(*m), SignedVolume(*piece), 1e-4f);
    EXPECT_NEAR(m->GetBounds().center.y, 1.0f, 0.05f);
    EXPECT_EQ(m->Colors()[0], Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
