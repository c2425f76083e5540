/*
 * Gathers a prop's pieces and settings while it is drawn, then turns them into a finished model.
 * The drawing calls just append builders or fill in settings; Finish does the geometry, building
 * each piece, moving it to its own origin, choosing a box or hull collider and sharing out the
 * mass. Builders and densities are separate lists under one index, so they must grow together.
 */
#include "content/src/props/PropDraft.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

namespace {

// The volume a closed, outward-wound triangle mesh encloses (cubic metres).
float Volume(const Mesh& m) {
    // Adds the signed volumes of the tetrahedra between the origin and each triangle; the parts
    // outside the shape cancel, so the origin may lie anywhere. Reversed winding would give a
    // negative sum and make Finish choose a hull.
    const auto& v = m.Vertices();
    const auto& idx = m.Indices();
    double sum = 0.0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3& a = v[idx[i]];
        const Vector3& b = v[idx[i + 1]];
        const Vector3& c = v[idx[i + 2]];
        sum += static_cast<double>(Vector3::Dot(a, Vector3::Cross(b, c)));
    }
    return static_cast<float>(sum / 6.0);
}

float Round4(float v) {
    return static_cast<float>(std::round(static_cast<double>(v) * 1e4) / 1e4);
}

Vector3 Round4(const Vector3& v) {
    return {Round4(v.x), Round4(v.y), Round4(v.z)};
}

// Directions whose extreme vertices make the hull: the six axes, the eight box corners and
// 64 spread evenly over the sphere (a Fibonacci lattice).
const std::vector<Vector3>& HullDirections() {
    static const std::vector<Vector3> dirs = [] {
        std::vector<Vector3> d{Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                               Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f}) d.push_back(Vector3(x, y, z).Normalized());
        // Even steps in y cover equal areas of the sphere, and the half step keeps points off the
        // poles (the first y is 1 - 1/64, about 0.984). Turning by the golden angle, about 137.5
        // degrees, keeps points from lining up in columns.
        const int n = 64;
        const float golden = Mathf::PI * (3.0f - std::sqrt(5.0f));
        for (int i = 0; i < n; ++i) {
            float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            float a = golden * static_cast<float>(i);
            d.push_back({r * std::cos(a), y, r * std::sin(a)});
        }
        return d;
    }();
    return dirs;
}

}  // namespace

PropDraft::PropDraft(std::string name) {
    _model.name = std::move(name);
}

MeshBuilder& PropDraft::Piece(float density) {
    _pieces.push_back(std::make_unique<MeshBuilder>());
    // The floor keeps each share of the mass above zero, so the total Finish divides by is too.
    _densities.push_back(std::max(density, 0.01f));
    return *_pieces.back();
}

MeshBuilder& PropDraft::Current() {
    if (_pieces.empty()) return Piece();
    return *_pieces.back();
}

PropDraft& PropDraft::Collider(const Vector3& center, const Vector3& size) {
    _model.colliders.push_back({Round4(center), Round4(size)});
    return *this;
}

PropDraft& PropDraft::Surface(const Vector3& center, const Vector2& size) {
    _model.surfaces.push_back({Round4(center), {Round4(size.x), Round4(size.y)}});
    return *this;
}

PropDraft& PropDraft::Tuning(float hitpoints, float mass, BreakableTypes group) {
    _model.hitpoints = hitpoints;
    _model.mass = mass;
    _model.group = group;
    return *this;
}

PropDraft& PropDraft::Dust(const Color& a, const Color& b) {
    _model.dust = a;
    _model.dust2 = b;
    return *this;
}

PropDraft& PropDraft::DustBurst(float scale, const Color& fade) {
    _model.dustBurst = std::max(scale, 0.1f);
    _model.dustFade = fade;
    return *this;
}

PropDraft& PropDraft::Blast(float force, float radius, float damage) {
    _model.superBomb = {force, radius, damage};
    return *this;
}

PropDraft& PropDraft::Glossy() {
    _model.material = "mat/props/glossy";
    return *this;
}

PropModel PropDraft::Finish() const {
    PropModel m = _model;
    m.pieces.clear();
    // Runs parallel to m.pieces, while _densities follows _pieces; the indices differ once an
    // empty piece is skipped.
    std::vector<float> volumes;
    for (size_t k = 0; k < _pieces.size(); ++k) {
        std::shared_ptr<Mesh> mesh = _pieces[k]->Build();
        if (mesh->VertexCount() == 0) {
            Log::Warning("PropDraft '" + m.name + "': an empty piece is left out");
            continue;
        }
        PropPiece piece;
        piece.center = Round4(mesh->GetBounds().center);
        std::vector<Vector3> verts = mesh->Vertices();
        // Subtracts the rounded centre, the same value that places the piece in the intact mesh,
        // so the rounding cancels and neighbouring pieces still meet.
        for (Vector3& v : verts) v -= piece.center;
        mesh->SetVertices(verts);
        piece.mesh = mesh;
        Vector3 size = mesh->GetBounds().Size();
        piece.size = Round4(size);
        // A board fills nearly all of its bounds and gets a box; a round post fills at most pi/4,
        // about 0.785, and gets a hull.
        piece.box = Volume(*mesh) >= 0.8f * size.x * size.y * size.z;
        if (!piece.box) piece.hull = HullPoints(verts);
        volumes.push_back(std::max(size.x * size.y * size.z, 1e-6f) * _densities[k]);
        m.pieces.push_back(std::move(piece));
    }
    // With a mass of 3 and volumes of 0.02 and 0.01, the pieces weigh 2 and 1. The minimum weight
    // below can lift their sum above the prop's mass, so massSum is counted separately.
    float total = 0.0f;
    for (float v : volumes) total += v;
    MeshBuilder intact;
    Vector3 weighted;
    float massSum = 0.0f;
    for (size_t i = 0; i < m.pieces.size(); ++i) {
        PropPiece& p = m.pieces[i];
        // Every piece keeps a little weight of its own so small chips still fall like things.
        p.mass = Round4(std::max(m.mass * volumes[i] / total, 0.05f));
        weighted += p.center * p.mass;
        massSum += p.mass;
        intact.PushTransform(p.center).Append(*p.mesh).PopTransform();
    }
    m.intact = intact.Build();
    m.bounds = m.intact->GetBounds();
    // Without any usable piece there is no mass to divide by, and the centre stays at the origin.
    m.centerOfMass = massSum > 0.0f ? Round4(weighted / massSum) : Vector3{};
    return m;
}

std::vector<Vector3> PropDraft::HullPoints(const std::vector<Vector3>& vertices) {
    std::vector<Vector3> out;
    if (vertices.empty()) return out;
    std::set<std::tuple<float, float, float>> seen;
    for (const Vector3& d : HullDirections()) {
        float bestDot = -1e30f;
        for (const Vector3& v : vertices) bestDot = std::max(bestDot, Vector3::Dot(v, d));
        // Of the vertices level with the extreme (a whole face for an axis), the one farthest
        // from the centre is a true corner of the shape; without this a box's edges would be
        // cut off and a plank would roll like a pencil.
        const Vector3* best = nullptr;
        for (const Vector3& v : vertices) {
            if (Vector3::Dot(v, d) < bestDot - 1e-5f) continue;
            // Equal distances go to the larger x, then y, then z, so a tie does not hang on vertex
            // order: straight up on a box picks the top corner with the largest x and z.
            if (!best || v.SqrMagnitude() > best->SqrMagnitude() + 1e-9f ||
                (std::fabs(v.SqrMagnitude() - best->SqrMagnitude()) <= 1e-9f &&
                 std::tie(v.x, v.y, v.z) > std::tie(best->x, best->y, best->z)))
                best = &v;
        }
        Vector3 p = Round4(*best);
        // Repeats are judged after rounding; a plain box keeps just its 8 corners from all 78
        // directions.
        if (seen.insert({p.x, p.y, p.z}).second) out.push_back(p);
    }
    return out;
}
