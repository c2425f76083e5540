#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

// Builds low-poly meshes in code: shapes are added one after another into one vertex list,
// each with the current colour (vertex colour), the current transform and into the current
// sub-mesh. Every shape is centred on the origin of its frame (its bounding box centre) with
// Y up; round shapes turn around Y. Triangles are wound so that faces point outward
// (Cross(b - a, c - a) along the outward normal), whatever order the corners come in.
//
//   MeshBuilder b;
//   b.SetColor(Color::FromHex("#E4572E")).ChamferBox({0.8f, 0.5f, 0.8f}, 0.06f);
//   b.PushTransform({0, 0.4f, 0}).SetColor(wood).Cylinder(0.05f, 0.3f);
//   b.PopTransform();
//   std::shared_ptr<Mesh> mesh = b.Build();
class MeshBuilder {
public:
    MeshBuilder();

    // Colour of the vertices of shapes added from now on.
    MeshBuilder& SetColor(const Color& c);
    // Replaces the transform applied to shapes added from now on.
    MeshBuilder& SetTransform(const Matrix4& m);
    // Composes a matrix onto the current transform (current * m); PopTransform undoes it.
    MeshBuilder& PushMatrix(const Matrix4& m);
    // Composes a translation, rotation (Euler degrees) and scale onto the current transform;
    // PopTransform undoes it.
    MeshBuilder& PushTransform(const Vector3& position, const Vector3& eulerDegrees = {},
                               const Vector3& scale = Vector3::One());
    MeshBuilder& PopTransform();
    // Sub-mesh (material slot) that triangles added from now on go to.
    MeshBuilder& SetSubMesh(int index);

    // A box with sharp edges and flat faces; size in metres.
    MeshBuilder& Box(const Vector3& size);
    // A box whose edges and corners are bevelled by radius (clamped to half the smallest
    // side). segments = 1 gives a two-facet bevel; more segments round it further. Smooth
    // shading rounds the bevel's light while the faces stay flat.
    MeshBuilder& ChamferBox(const Vector3& size, float radius, int segments = 1,
                            bool smooth = true);
    // A cylinder around Y (height along Y), with optional bevelled rims.
    MeshBuilder& Cylinder(float radius, float height, int sides = 16, float bevel = 0.0f,
                          bool smooth = true);
    // A cylinder whose radius changes from bottom to top (a lamp shade, a cup, a trunk).
    MeshBuilder& TaperedCylinder(float bottomRadius, float topRadius, float height, int sides = 16,
                                 bool smooth = true);
    // A cone around Y, base at the bottom.
    MeshBuilder& Cone(float radius, float height, int sides = 16, bool smooth = true);
    // A sphere (latitude-longitude); smooth or faceted.
    MeshBuilder& Sphere(float radius, int sides = 16, int rings = 10, bool smooth = true);
    // A capsule around Y; height is the total height (at least 2 * radius).
    MeshBuilder& Capsule(float radius, float height, int sides = 16, int rings = 8);
    // A ring lying in the XZ plane: major radius to the tube centre, minor radius of the tube.
    MeshBuilder& Torus(float majorRadius, float minorRadius, int majorSegments = 20,
                       int minorSegments = 10);
    // A flat rectangle in the XZ plane facing up, divided into cells.
    MeshBuilder& Plane(const Vector2& size, int cellsX = 1, int cellsZ = 1);
    // A surface of revolution around Y: profile points are (radius, y), listed from the
    // bottom up around the outside (start and end at radius 0 for closed caps). smoothProfile
    // shades across the profile's corners (a vase's belly) instead of keeping them crisp (a
    // cup's rim); smoothAround shades round instead of showing one facet per side.
    MeshBuilder& Lathe(const std::vector<Vector2>& profile, int sides = 16,
                       bool smoothProfile = false, bool smoothAround = true);
    // A flat polygon (any simple outline in the XY plane, either winding) extruded along Z
    // by depth, centred: planks, shards, signs, a star.
    MeshBuilder& Prism(const std::vector<Vector2>& outline, float depth);
    // Adds an existing mesh (its colours multiplied by the current colour; all its
    // sub-meshes go to the current one).
    MeshBuilder& Append(const Mesh& mesh);

    // Adds one vertex (in the current frame) and returns its index.
    int AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv = {});
    // Adds a triangle of vertex indices, wound to face along its vertices' normals.
    void AddTriangle(int a, int b, int c);
    // Adds a quad (corners in order around it) as two triangles.
    void AddQuad(int a, int b, int c, int d);

    int VertexCount() const { return static_cast<int>(_positions.size()); }
    int TriangleCount() const;
    // Forgets everything added (colour and transform are reset too).
    void Clear();
    // A new mesh of everything added so far.
    std::shared_ptr<Mesh> Build() const;
    // Writes everything added so far into an existing mesh.
    void BuildInto(Mesh& mesh) const;

private:
    void FlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                  const Vector3& normal, const Vector2& uvScale);
    Vector3 TransformNormal(const Vector3& n) const;

    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<std::vector<uint32_t>> _subMeshes;
    int _subMesh = 0;
    Color _color = Color::White();
    Matrix4 _transform;
    Matrix4 _normalMatrix;
    std::vector<Matrix4> _stack;
};
