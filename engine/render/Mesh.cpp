/*
 * Holds triangle geometry, derives bounds and normals from it, and uploads it to OpenGL when a
 * vertex array is requested. Setters replace whole arrays without checking them against each
 * other; Validate does that later, before anything reaches the GPU. Each derived result remembers
 * the version it was made from: smooth normals, the validation verdict and the GPU buffers are
 * redone only when _version has moved on. Code that alters the geometry must therefore call
 * Changed.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GpuVertex.h"

Mesh::Mesh() = default;

Mesh::~Mesh() {
    ReleaseGpu();
}

std::shared_ptr<Mesh> Mesh::Create() {
    return std::make_shared<Mesh>();
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    // The GPU names stay 0 in the copy, which then uploads its own buffers. Sharing them would let
    // two destructors delete the same objects.
    auto m = Create();
    m->_vertices = _vertices;
    m->_normals = _normals;
    m->_uvs = _uvs;
    m->_colors = _colors;
    m->_indices = _indices;
    m->_subMeshes = _subMeshes;
    m->_boneWeights = _boneWeights;
    m->_bindPoses = _bindPoses;
    m->_bounds = _bounds;
    m->SetAssetName(AssetName());
    return m;
}

// The other per-vertex arrays are kept, so after a change of vertex count they must be replaced or
// emptied too, or Validate refuses the mesh.
void Mesh::SetVertices(std::vector<Vector3> v) {
    _vertices = std::move(v);
    RecalculateBounds();
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    _normals = std::move(n);
    Changed();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    _uvs = std::move(uv);
    Changed();
}

void Mesh::SetColors(std::vector<Color> c) {
    _colors = std::move(c);
    Changed();
}

void Mesh::SetIndices(std::vector<uint32_t> indices) {
    _indices = std::move(indices);
    _subMeshes.clear();
    // An empty list leaves no sub-mesh at all, not one of zero length.
    if (!_indices.empty()) _subMeshes.push_back({0, static_cast<int>(_indices.size())});
    Changed();
}

void Mesh::SetSubMeshes(const std::vector<std::vector<uint32_t>>& lists) {
    _indices.clear();
    _subMeshes.clear();
    for (const auto& list : lists) {
        // The start is taken before the list is appended: lists of 3 and 6 indices give the runs
        // {0, 3} and {3, 6}. An empty list still gets a run, so sub-mesh numbers match list
        // positions.
        _subMeshes.push_back({static_cast<int>(_indices.size()), static_cast<int>(list.size())});
        _indices.insert(_indices.end(), list.begin(), list.end());
    }
    Changed();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    _boneWeights = std::move(w);
    Changed();
}

void Mesh::SetBindPoses(std::vector<Matrix4> b) {
    _bindPoses = std::move(b);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds = Bounds::MinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(_vertices.size());
    // The bound i + 2 drops an incomplete last triangle: with 7 indices, those at 0 and 3 are used
    // and index 6 is ignored.
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        // This can run before Validate, so out-of-range triangles are skipped here.
        if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size()) continue;
        // The cross product's length is twice the area, so large faces weigh more.
        Vector3 f = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (Vector3& v : n) {
        v = v.Normalized();
        // A unit vector has squared length 1, so 0.5 separates it from a zero sum, as left by
        // vertices that no triangle uses.
        if (v.SqrMagnitude() < 0.5f) v = Vector3::Up();
    }
    _normals = std::move(n);
    Changed();
}

const std::vector<Vector3>& Mesh::SmoothNormals() const {
    // The returned reference points at this cache, whose contents are replaced by the first call
    // after a change.
    if (_smoothVersion == _version) return _smoothNormals;
    _smoothVersion = _version;
    const std::vector<Vector3>& normals = _normals;
    _smoothNormals.assign(_vertices.size(), Vector3{});
    // Vertices closer than a tenth of a millimetre count as one position.
    auto key = [](const Vector3& p) {
        // Positions are matched by rounding to a grid of 0.0001: x = 1.00002 becomes 10000, the
        // same as x = 1.
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                               std::lround(p.z * 1e4f));
    };
    std::map<std::tuple<long, long, long>, Vector3> sums;
    for (size_t i = 0; i < _vertices.size(); ++i) {
        Vector3 n = i < normals.size() ? normals[i] : Vector3::Up();
        // At a cube corner with split vertices, the normals (1,0,0), (0,1,0) and (0,0,1) add up to
        // (1,1,1), and all three vertices get about 0.577 on each axis.
        sums[key(_vertices[i])] += n;
    }
    for (size_t i = 0; i < _vertices.size(); ++i) {
        Vector3 s = sums[key(_vertices[i])].Normalized();
        // Opposite normals cancel out, for example on a two-sided sheet; such a vertex keeps its
        // own normal.
        if (s.SqrMagnitude() < 0.5f) s = i < normals.size() ? normals[i] : Vector3::Up();
        _smoothNormals[i] = s;
    }
    return _smoothNormals;
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    _indices.clear();
    _subMeshes.clear();
    _boneWeights.clear();
    _bindPoses.clear();
    _bounds = Bounds();
    Changed();
}

bool Mesh::Validate() const {
    if (_validatedVersion == _version) return _valid;
    _validatedVersion = _version;
    // Set before the checks so that each early return leaves a cached failure, and later calls for
    // this version stay silent.
    _valid = false;
    std::string name = AssetName().empty() ? "(unnamed)" : AssetName();
    size_t n = _vertices.size();
    auto fault = [&](const std::string& what) {
        Log::Error("Mesh " + name + ": " + what + "; it is not drawn");
        return false;
    };
    // Empty arrays are allowed because they have defaults. Matching sizes let the upload loop
    // index the others without bounds checks.
    if (!_normals.empty() && _normals.size() != n)
        return fault("normal count differs from vertex count");
    if (!_uvs.empty() && _uvs.size() != n) return fault("UV count differs from vertex count");
    if (!_colors.empty() && _colors.size() != n)
        return fault("colour count differs from vertex count");
    if (!_boneWeights.empty() && _boneWeights.size() != n)
        return fault("bone weight count differs from vertex count");
    if (_indices.size() % 3 != 0) return fault("index count is not a multiple of 3");
    for (uint32_t i : _indices)
        if (i >= n) return fault("index " + std::to_string(i) + " is out of range");
    _valid = true;
    return true;
}

unsigned Mesh::GpuVertexArray() const {
    uint32_t generation = Window::ContextGeneration();
    // Generation 0 returns before any GL call, and an empty mesh returns before Validate, so it
    // logs nothing.
    if (generation == 0 || _vertices.empty() || _indices.empty() || !Validate()) return 0;
    if (_gpuGeneration != generation) {
        // Names from a context that is gone are not ours to delete.
        _vao = _vbo = _ibo = 0;
        _gpuGeneration = generation;
        _gpuVersion = 0;
    }
    if (_vao && _gpuVersion == _version) return _vao;
    // Must come before SmoothNormals, which would otherwise see no normals and use up vectors. It
    // also raises _version, so the mesh is validated once more on the next call.
    if (_normals.empty()) const_cast<Mesh*>(this)->RecalculateNormals();
    const std::vector<Vector3>& smooth = SmoothNormals();
    std::vector<GpuVertex> data(_vertices.size());
    for (size_t i = 0; i < data.size(); ++i) {
        data[i].Set(_vertices[i], _normals[i], _uvs.empty() ? Vector2{} : _uvs[i],
                    _colors.empty() ? Color::White() : _colors[i], smooth[i]);
    }
    // Later uploads refill the same objects, so the returned name stays the same within a context.
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuVertex)),
                 data.data(), GL_STATIC_DRAW);
    GpuSetVertexLayout();
    // The vertex array records this binding, so it must be made while _vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * 4),
                 _indices.data(), GL_STATIC_DRAW);
    // Unbinding keeps later element buffer binds from altering this mesh's vertex array.
    glBindVertexArray(0);
    // Read only now, since RecalculateNormals may have raised the version during this call; an
    // earlier value would cause a second upload.
    _gpuVersion = _version;
    return _vao;
}

void Mesh::Changed() {
    ++_version;
}

void Mesh::ReleaseGpu() const {
    // Names are deleted only in the context generation that made them; after a context change the
    // same numbers could belong to other objects, so they are just forgotten.
    if (_vao && _gpuGeneration == Window::ContextGeneration()) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
    _vao = _vbo = _ibo = 0;
}
