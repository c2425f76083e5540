#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/GpuDevice.h"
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
    DrawItem item;
    item.owner = this;
    item.mesh = _mesh.get();
    item.worldBounds = _worldBounds;
    item.vao = vao;
    item.skinned = true;
    item.transformVersion = _skinVersion;
    AppendDrawItems(item, out);
}

unsigned SkinnedMeshRenderer::Upload() {
    uint32_t generation = Window::ContextGeneration();
    if (generation == 0) return 0;
    if (generation != _geometry.generation) _uploadedVersion = 0;
    if (_geometry.vao && _geometry.generation == generation && _uploadedVersion == _skinVersion)
        return _geometry.vao;
    const auto& uvs = _mesh->UVs();
    const auto& colors = _mesh->Colors();
    std::vector<GpuVertex> data(_worldPositions.size());
    for (size_t i = 0; i < data.size(); ++i)
        data[i].Set(_worldPositions[i], _worldNormals[i], uvs.empty() ? Vector2{} : uvs[i],
                    colors.empty() ? Color::White() : colors[i], _worldSmooth[i]);
    GpuDevice::UploadGeometry(_geometry, data, _mesh->Indices(), true);
    _uploadedVersion = _skinVersion;
    return _geometry.vao;
}

void SkinnedMeshRenderer::ReleaseGpu() {
    GpuDevice::ReleaseGeometry(_geometry);
}
