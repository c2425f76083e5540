#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

// A shape from a point list in local space. Convex: the convex hull of the vertices (any
// body). Not convex: the triangles listed by indices (three per triangle), for static and
// kinematic use such as rooms; on a dynamic body it falls back to the hull, with a warning.
// Bad indices are skipped with a log line.
class MeshCollider : public Collider {
    RUBBLE_COMPONENT(MeshCollider)

public:
    MeshCollider();
    ~MeshCollider() override;

    // True (default) for the convex hull, false for the triangle mesh.
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);
    // Points in local space, metres.
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    void SetVertices(std::vector<Vector3> vertices);
    // Triangle corners as indices into Vertices (used when not convex).
    const std::vector<int>& Indices() const { return _indices; }
    void SetIndices(std::vector<int> indices);
    // Sets both at once (one rebuild).
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    // Builds now, in the current engine's physics world, the convex hull this collider will use
    // at the given world scale (signs ignored, as for every shape), and keeps it while the
    // collider lives or until its points change: enabled later at that scale, the collider only
    // looks its hull up. For the pieces of a prop, made at load and enabled when it breaks. Does
    // nothing for a triangle mesh or without vertices.
    void PrepareHull(const Vector3& worldScale);

protected:
    std::unique_ptr<PhysicsShape> BuildShape(const Vector3& scale, bool dynamic) override;
    float InnerRadius(const Vector3& scale) const override;

private:
    std::unique_ptr<PhysicsShape> BuildHull(const Vector3& scale) const;
    std::unique_ptr<PhysicsShape> BuildTriangles(const Vector3& scale) const;

    bool _convex = true;
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
    // The hull made by PrepareHull, held so that the world's hull cache keeps it.
    std::shared_ptr<const void> _preparedHull;
};
