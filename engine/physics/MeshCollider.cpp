/*
 * Turns local points, and for the non-convex case triangle indices, into a Bullet shape at a given
 * scale. The setters store the data and then call ShapeChanged, while BuildShape picks the hull or
 * the triangle path. Hulls go through the physics world's HullCache, so equal points at an equal
 * scale share one btConvexHullShape. PrepareHull fills that cache ahead of time and holds the
 * result, so a later BuildHull at the same scale finds it.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/private/HullCache.h"

RUBBLE_REGISTER_COMPONENT(MeshCollider, Collider, [](TypeInfo& t) {
    t.Field("convex", &MeshCollider::_convex)
        .Field("vertices", &MeshCollider::_vertices)
        .Field("indices", &MeshCollider::_indices);
})

namespace {

// A hull's margin lies outside its points, so it stays small (objects rest that far apart).
constexpr float kMaxHullMargin = 0.01f;

// The convex hull of the points at the scale: the one in the cache when it has it, else a new
// one, remembered there.
std::shared_ptr<btConvexHullShape> MeshHullFor(const std::vector<Vector3>& points,
                                               const Vector3& scale, HullCache* cache) {
    // Every collider with these points at this scale shares one hull (the pieces of a prop kind).
    if (cache)
        if (std::shared_ptr<btConvexHullShape> shared = cache->Find(points, scale)) return shared;
    auto hull = std::make_shared<btConvexHullShape>();
    // The box starts inside out, so the first point sets both corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const Vector3& v : points) {
        btVector3 p = bullet_math::ToBt(Vector3::Scale(v, scale));
        lo.setMin(p);
        hi.setMax(p);
        // Passing false puts off the bounds update that addPoint would otherwise make for each
        // point; recalcLocalAabb does it once after the loop.
        hull->addPoint(p, false);
    }
    hull->recalcLocalAabb();
    // Drops points that are not corners of the hull, so interior vertices add no cost to collision
    // tests.
    hull->optimizeConvexHull();
    btVector3 extent = hi - lo;
    // A tenth of the thinnest extent, at most kMaxHullMargin: a plate 0.05 thick gets 0.005, a box
    // 0.2 thick gets 0.01. Flat point sets have an extent of 0, so the 1e-4 floor keeps their
    // margin above zero.
    hull->setMargin(std::min(
        kMaxHullMargin, 0.1f * std::max(1e-4f, std::min({extent.x(), extent.y(), extent.z()}))));
    if (cache) cache->Add(points, scale, hull);
    return hull;
}

}  // namespace

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    // The held hull belongs to the old points. SetConvex and SetIndices keep it, because a hull
    // depends on points and scale only.
    _preparedHull.reset();
    ShapeChanged();
}

void MeshCollider::SetIndices(std::vector<int> indices) {
    _indices = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _preparedHull.reset();
    ShapeChanged();
}

std::unique_ptr<PhysicsShape> MeshCollider::BuildShape(const Vector3& scale, bool dynamic) {
    if (_vertices.empty()) {
        Log::Warning("MeshCollider on '" + gameObject().Name() +
                     "' has no vertices; it makes no shape");
        return nullptr;
    }
    if (_convex) return BuildHull(scale);
    if (dynamic) {
        Log::Warning("MeshCollider on '" + gameObject().Name() +
                     "': a dynamic body cannot use a triangle mesh; using its convex hull");
        return BuildHull(scale);
    }
    return BuildTriangles(scale);
}

std::unique_ptr<PhysicsShape> MeshCollider::BuildHull(const Vector3& scale) const {
    return std::make_unique<PhysicsShape>(
        MeshHullFor(_vertices, scale, World() ? &World()->Hulls() : nullptr));
}

void MeshCollider::PrepareHull(const Vector3& worldScale) {
    if (!_convex || _vertices.empty() || !Engine::HasCurrent()) return;
    // The scale the world builds shapes at (PhysicsWorld: absolute lossy scale).
    const Vector3 scale{std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)};
    // Only one hull is held, so preparing at a second scale lets go of the first.
    _preparedHull =
        MeshHullFor(_vertices, scale, &Engine::Current().Module<PhysicsWorld>().Hulls());
}

std::unique_ptr<PhysicsShape> MeshCollider::BuildTriangles(const Vector3& scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    int n = static_cast<int>(_vertices.size());
    int skipped = 0;
    // One or two leftover indices count as a single skip: 7 indices give two triangles and one
    // skip.
    if (_indices.size() % 3 != 0) skipped += 1;
    // Written as i + 2 < size because size() - 2 would wrap around on an empty list.
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        int a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++skipped;
            continue;
        }
        mesh->addTriangle(bullet_math::ToBt(Vector3::Scale(_vertices[a], scale)),
                          bullet_math::ToBt(Vector3::Scale(_vertices[b], scale)),
                          bullet_math::ToBt(Vector3::Scale(_vertices[c], scale)), false);
    }
    if (skipped > 0)
        Log::Warning("MeshCollider on '" + gameObject().Name() + "': skipped " +
                     std::to_string(skipped) +
                     " bad triangle(s) (indices out of range or not a multiple of three)");
    // An empty index list also ends here, with skipped at 0 and this as the only warning.
    if (mesh->getNumTriangles() == 0) {
        Log::Warning("MeshCollider on '" + gameObject().Name() +
                     "' has no valid triangles; it makes no shape");
        return nullptr;
    }
    // The Bullet shape keeps just a pointer to the triangle data, so the mesh is handed to
    // PhysicsShape along with it and must live as long as the shape.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    return std::make_unique<PhysicsShape>(std::move(shape), std::move(mesh));
}

// Measures the scaled bounding box. Extents of 1, 2 and 0.4 give 0.35 * 0.4 = 0.14; a flat mesh
// gives 0.
float MeshCollider::InnerRadius(const Vector3& scale) const {
    if (_vertices.empty()) return 0.0f;
    Vector3 lo = Vector3::Scale(_vertices[0], scale), hi = lo;
    for (const Vector3& v : _vertices) {
        Vector3 p = Vector3::Scale(v, scale);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Vector3 e = hi - lo;
    // Half the thinnest extent, shrunk because a hull is narrower than its box at the corners.
    return 0.35f * std::min({e.x, e.y, e.z});
}
