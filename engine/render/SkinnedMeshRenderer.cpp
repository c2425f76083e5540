#include "engine/render/SkinnedMeshRenderer.h"

#include <epoxy/gl.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/GpuVertex.h"

RUBBLE_REGISTER_COMPONENT(SkinnedMeshRenderer, Renderable, [](TypeInfo& t) {
    t.Field("mesh", &SkinnedMeshRenderer::_mesh);
    t.Field("bones", &SkinnedMeshRenderer::_bones);
    t.Field("rootBone", &SkinnedMeshRenderer::_rootBone);
})

SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    ReleaseGpu();
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _seenMesh = nullptr;
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> bones) {
    _bones = std::move(bones);
    _seenVersions.clear();
}

void SkinnedMeshRenderer::UpdateSkin() {
    if (!_mesh) return;
    // Bone count plus one slot for this renderer's own transform (unbound bones use it).
    std::vector<uint64_t> versions;
    versions.reserve(_bones.size() + 1);
    versions.push_back(transform().Version());
    for (const Ref<Transform>& b : _bones) versions.push_back(b ? b->Version() : 0);
    if (_seenMesh == _mesh.get() && _seenMeshVersion == _mesh->Version() &&
        versions == _seenVersions)
        return;
    _seenMesh = _mesh.get();
    _seenMeshVersion = _mesh->Version();
    _seenVersions = std::move(versions);

    const auto& verts = _mesh->Vertices();
    if (_mesh->Normals().size() != verts.size()) _mesh->RecalculateNormals();
    const auto& normals = _mesh->Normals();
    const auto& smooth = _mesh->SmoothNormals();
    const auto& weights = _mesh->BoneWeights();
    size_t boneCount = std::min(_bones.size(), _mesh->BindPoses().size());
    std::vector<Matrix4> skin(boneCount);
    const Matrix4& own = transform().LocalToWorldMatrix();
    for (size_t i = 0; i < boneCount; ++i) {
        // A bone that is gone leaves its vertices in the rest pose on this renderer.
        skin[i] = _bones[i] ? _bones[i]->LocalToWorldMatrix() * _mesh->BindPoses()[i] : own;
    }

    _worldPositions.resize(verts.size());
    _worldNormals.resize(verts.size());
    _worldSmooth.resize(verts.size());
    bool rigid = weights.size() != verts.size() || boneCount == 0;
    for (size_t v = 0; v < verts.size(); ++v) {
        Vector3 p, n, s;
        if (rigid) {
            p = own.MultiplyPoint3x4(verts[v]);
            n = own.MultiplyVector(normals[v]);
            s = own.MultiplyVector(smooth[v]);
        } else {
            const BoneWeight& w = weights[v];
            for (int k = 0; k < 4; ++k) {
                if (w.weight[k] == 0.0f) continue;
                int b = w.bone[k];
                const Matrix4& m = (b >= 0 && static_cast<size_t>(b) < boneCount) ? skin[b] : own;
                p += m.MultiplyPoint3x4(verts[v]) * w.weight[k];
                n += m.MultiplyVector(normals[v]) * w.weight[k];
                s += m.MultiplyVector(smooth[v]) * w.weight[k];
            }
        }
        _worldPositions[v] = p;
        _worldNormals[v] = n.Normalized();
        _worldSmooth[v] = s.Normalized();
    }
    if (!_worldPositions.empty()) {
        Vector3 lo = _worldPositions[0], hi = lo;
        for (const Vector3& p : _worldPositions) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        _worldBounds = Bounds::MinMax(lo, hi);
    }
    ++_skinVersion;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    return _worldBounds;
}

void SkinnedMeshRenderer::CollectDrawItems(std::vector<DrawItem>& out) {
    if (!_mesh || _materials.empty() || _mesh->SubMeshCount() == 0 || !_mesh->Validate()) return;
    UpdateSkin();
    unsigned vao = Upload();
    if (!vao) return;
    for (int i = 0; i < _mesh->SubMeshCount(); ++i) {
        if (_mesh->SubMeshes()[i].indexCount == 0) continue;
        Material* m = _materials[std::min<size_t>(i, _materials.size() - 1)].get();
        if (!m) continue;
        DrawItem item;
        item.owner = this;
        item.mesh = _mesh.get();
        item.subMesh = i;
        item.material = m;
        item.worldBounds = _worldBounds;
        item.vao = vao;
        item.skinned = true;
        item.transformVersion = _skinVersion;
        out.push_back(item);
    }
}

unsigned SkinnedMeshRenderer::Upload() {
    uint32_t generation = Window::ContextGeneration();
    if (generation == 0) return 0;
    if (generation != _gpuGeneration) {
        _vao = _vbo = _ibo = 0;
        _gpuGeneration = generation;
        _uploadedVersion = 0;
    }
    if (_vao && _uploadedVersion == _skinVersion) return _vao;
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
    }
    const auto& uvs = _mesh->UVs();
    const auto& colors = _mesh->Colors();
    std::vector<GpuVertex> data(_worldPositions.size());
    for (size_t i = 0; i < data.size(); ++i)
        data[i].Set(_worldPositions[i], _worldNormals[i], uvs.empty() ? Vector2{} : uvs[i],
                    colors.empty() ? Color::White() : colors[i], _worldSmooth[i]);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuVertex)),
                 data.data(), GL_STREAM_DRAW);
    GpuSetVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(_mesh->Indices().size() * sizeof(uint32_t)),
                 _mesh->Indices().data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
    _uploadedVersion = _skinVersion;
    return _vao;
}

void SkinnedMeshRenderer::ReleaseGpu() {
    if (_vao && _gpuGeneration == Window::ContextGeneration()) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
    _vao = _vbo = _ibo = 0;
}
