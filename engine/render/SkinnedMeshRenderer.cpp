/*
 * Draws a mesh deformed by bones, either by skinning its vertices on the CPU or by uploading the
 * rest pose once and giving the vertex shader a palette of matrices. CollectDrawItems picks the
 * path on each call. TrackPose raises _poseVersion when the mesh, a bone or the renderer's
 * transform changes, and each path compares its own version with that to skip work. Both paths
 * leave their result's extent in _worldBounds, and they treat missing bones and unweighted meshes
 * alike.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/GpuBoneVertex.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/GpuVertex.h"

// Values written through these fields bypass the setters; TrackPose still notices a different mesh
// because it compares the pointer itself.
RUBBLE_REGISTER_COMPONENT(SkinnedMeshRenderer, Renderable, [](TypeInfo& t) {
    t.Field("mesh", &SkinnedMeshRenderer::_mesh);
    t.Field("bones", &SkinnedMeshRenderer::_bones);
    t.Field("rootBone", &SkinnedMeshRenderer::_rootBone);
    t.Field("gpuSkinning", &SkinnedMeshRenderer::gpuSkinning);
})

SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    ReleaseGpu();
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    // Forces the next TrackPose to report a change, even if the new mesh has the address and
    // version of the old one.
    _seenMesh = nullptr;
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> bones) {
    _bones = std::move(bones);
    // New bones may carry the same version numbers as the old ones. An empty list never matches,
    // since a tracked one holds at least the renderer's own entry.
    _seenVersions.clear();
}

// Needs a mesh. With versions {7, 3, 0}, the 0 being a missing bone, a move of the first bone
// gives {7, 4, 0}; the lists differ and _poseVersion goes up by one.
void SkinnedMeshRenderer::TrackPose() {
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
    ++_poseVersion;
}

void SkinnedMeshRenderer::UpdateSkin() {
    if (!_mesh) return;
    TrackPose();
    // _skinVersion is separate from _paletteVersion, so poses drawn on the GPU in the meantime
    // still count as new here when drawing returns to the CPU.
    if (_skinVersion == _poseVersion) return;
    _skinVersion = _poseVersion;

    const auto& verts = _mesh->Vertices();
    if (_mesh->Normals().size() != verts.size()) _mesh->RecalculateNormals();
    const auto& normals = _mesh->Normals();
    const auto& smooth = _mesh->SmoothNormals();
    const auto& weights = _mesh->BoneWeights();
    // A bone without a bind pose, or a bind pose without a bone, cannot be used, so the shorter
    // list sets the count.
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
    // Without one weight entry per vertex, or without bones, the whole mesh follows the renderer's
    // transform.
    bool rigid = weights.size() != verts.size() || boneCount == 0;
    for (size_t v = 0; v < verts.size(); ++v) {
        Vector3 p, n, s;
        if (rigid) {
            p = own.MultiplyPoint3x4(verts[v]);
            n = own.MultiplyVector(normals[v]);
            s = own.MultiplyVector(smooth[v]);
        } else {
            const BoneWeight& w = weights[v];
            // Sums the places each bone would put the vertex. Weights 0.75 and 0.25 with
            // placements at x = 2 and x = 6 give 1.5 + 1.5 = 3. Positions are not divided by the
            // total weight, so the weights must sum to 1; normals are normalized afterwards.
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
    // An empty mesh has no first point to start from and keeps its previous bounds.
    if (!_worldPositions.empty()) {
        Vector3 lo = _worldPositions[0], hi = lo;
        for (const Vector3& p : _worldPositions) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        _worldBounds = Bounds::MinMax(lo, hi);
    }
}

// Call this after UploadRestPose, which sets _restBoneCount and the slot boxes read here.
void SkinnedMeshRenderer::UpdatePalette() {
    TrackPose();
    if (_paletteVersion == _poseVersion) return;
    _paletteVersion = _poseVersion;
    // The count comes from the upload because the bone indices in the vertex buffer, including
    // that of the own slot, were written for it.
    const size_t boneCount = _restBoneCount;
    const Matrix4& own = transform().LocalToWorldMatrix();
    _palette.resize(boneCount + 1);
    for (size_t i = 0; i < boneCount; ++i)
        _palette[i] = _bones[i] ? _bones[i]->LocalToWorldMatrix() * _mesh->BindPoses()[i] : own;
    _palette[boneCount] = own;
    // A vertex is a weighted mean of its bones' placements of it, so it lies inside the box
    // around every placed box of the vertices each bone moves.
    bool any = false;
    for (size_t i = 0; i < _palette.size(); ++i) {
        // Slots that move no vertex have no real box, and including them would stretch the bounds.
        if (!_slotUsed[i]) continue;
        Bounds b = _slotBoxes[i].Transformed(_palette[i]);
        if (!any)
            _worldBounds = b;
        else
            _worldBounds.Encapsulate(b);
        any = true;
    }
}

// Returns the bounds of the last CollectDrawItems that updated the pose; nothing is recomputed
// here.
Bounds SkinnedMeshRenderer::WorldBounds() const {
    return _worldBounds;
}

// Needs a mesh. The answer covers the whole renderer, because all its submeshes and passes share
// one vertex array: a single missing program sends everything to the CPU path.
bool SkinnedMeshRenderer::CanSkinOnGpu() {
    if (!gpuSkinning || !GpuDevice::SkinningAvailable()) return false;
    const size_t boneCount = std::min(_bones.size(), _mesh->BindPoses().size());
    if (boneCount > static_cast<size_t>(kMaxGpuBones)) {
        if (!_fallbackLogged)
            Log::Info("SkinnedMeshRenderer: '" + gameObject().Name() + "' has " +
                      std::to_string(boneCount) + " bones, more than the " +
                      std::to_string(kMaxGpuBones) +
                      " the vertex shader skins; it is skinned on the CPU");
        _fallbackLogged = true;
        return false;
    }
    // Every pass must have its skinned program (a shader that fails to compile one logs it).
    for (const std::shared_ptr<Material>& m : _materials) {
        // GetProgram compiles the skinned variant on first use. An empty material slot or one
        // without a shader does not rule out the GPU.
        Shader* s = m ? m->shader() : nullptr;
        if (s && !s->GetProgram(m->KeywordMask() | Shader::kSkinnedVariant)) return false;
    }
    return Shader::DepthProgram(true) && Shader::OutlineProgram(true);
}

void SkinnedMeshRenderer::CollectDrawItems(std::vector<DrawItem>& out) {
    if (!_mesh || _materials.empty() || _mesh->SubMeshCount() == 0 || !_mesh->Validate()) return;
    DrawItem item;
    item.owner = this;
    item.mesh = _mesh.get();
    item.skinned = true;
    _drawnOnGpu = CanSkinOnGpu();
    if (_drawnOnGpu) {
        // The upload has to come before UpdatePalette, which depends on its bone count and boxes.
        item.vao = UploadRestPose();
        if (!item.vao) return;
        UpdatePalette();
        // The item borrows _palette's storage, so it must be used before the palette is resized or
        // this renderer is destroyed. The count includes the own slot: 20 bones give 21 matrices.
        item.bones = _palette.data();
        item.boneCount = static_cast<int>(_palette.size());
    } else {
        // Upload copies the arrays UpdateSkin fills, so the order matters here too.
        UpdateSkin();
        item.vao = Upload();
        if (!item.vao) return;
    }
    item.worldBounds = _worldBounds;
    // The pose version also rises when only a bone moves, which the renderer's own transform
    // version would miss.
    item.transformVersion = _poseVersion;
    AppendDrawItems(item, out);
}

unsigned SkinnedMeshRenderer::Upload() {
    uint32_t generation = Window::ContextGeneration();
    if (generation == 0) return 0;
    // A new context holds none of the old buffers, so the record of what was uploaded no longer
    // applies.
    if (generation != _geometry.generation) _uploadedVersion = 0;
    if (_geometry.vao && _geometry.generation == generation && _uploadedVersion == _skinVersion)
        return _geometry.vao;
    const auto& uvs = _mesh->UVs();
    const auto& colors = _mesh->Colors();
    // These positions are already in world space. Non-empty UV and colour lists are read per
    // vertex and need an entry for each one.
    std::vector<GpuVertex> data(_worldPositions.size());
    for (size_t i = 0; i < data.size(); ++i)
        data[i].Set(_worldPositions[i], _worldNormals[i], uvs.empty() ? Vector2{} : uvs[i],
                    colors.empty() ? Color::White() : colors[i], _worldSmooth[i]);
    GpuDevice::UploadGeometry(_geometry, data, _mesh->Indices(), true);
    _uploadedVersion = _skinVersion;
    return _geometry.vao;
}

// Bone movement does not cause a new upload; only a new context, mesh, mesh version or bone count
// does. The count matters because the own slot's index is stored in the vertices: going from 20 to
// 21 bones moves it from 20 to 21.
unsigned SkinnedMeshRenderer::UploadRestPose() {
    uint32_t generation = Window::ContextGeneration();
    if (generation == 0) return 0;
    const size_t boneCount = std::min(_bones.size(), _mesh->BindPoses().size());
    if (_restGeometry.vao && _restGeometry.generation == generation && _restMesh == _mesh.get() &&
        _restMeshVersion == _mesh->Version() && _restBoneCount == boneCount)
        return _restGeometry.vao;
    _restMesh = _mesh.get();
    _restMeshVersion = _mesh->Version();
    _restBoneCount = boneCount;
    // The slot boxes are about to change, so UpdatePalette must run again even if the pose has
    // not.
    _paletteVersion = 0;

    const auto& verts = _mesh->Vertices();
    if (_mesh->Normals().size() != verts.size()) _mesh->RecalculateNormals();
    const auto& normals = _mesh->Normals();
    const auto& smooth = _mesh->SmoothNormals();
    const auto& uvs = _mesh->UVs();
    const auto& colors = _mesh->Colors();
    const auto& weights = _mesh->BoneWeights();
    const bool rigid = weights.size() != verts.size() || boneCount == 0;
    // The last palette slot is this renderer's own transform: rigid meshes, bones out of range
    // and bones that are gone use it, as on the CPU path.
    const uint8_t ownSlot = static_cast<uint8_t>(boneCount);
    std::vector<GpuVertex> data(verts.size());
    std::vector<GpuBoneVertex> bones(verts.size());
    _slotBoxes.assign(boneCount + 1, Bounds());
    _slotUsed.assign(boneCount + 1, false);
    // Boxes are in mesh space, and UpdatePalette places them with the slot's matrix. The first
    // point starts a box of zero size so that the origin is not drawn in.
    auto addToSlot = [this](uint8_t slot, const Vector3& p) {
        if (!_slotUsed[slot])
            _slotBoxes[slot] = Bounds(p, Vector3::Zero());
        else
            _slotBoxes[slot].Encapsulate(p);
        _slotUsed[slot] = true;
    };
    for (size_t v = 0; v < verts.size(); ++v) {
        data[v].Set(verts[v], normals[v], uvs.empty() ? Vector2{} : uvs[v],
                    colors.empty() ? Color::White() : colors[v], smooth[v]);
        GpuBoneVertex& g = bones[v];
        if (rigid) {
            g.bone[0] = ownSlot;
            g.weight[0] = 1.0f;
            addToSlot(ownSlot, verts[v]);
            continue;
        }
        const BoneWeight& w = weights[v];
        for (int k = 0; k < 4; ++k) {
            const int b = w.bone[k];
            const bool inRange = b >= 0 && static_cast<size_t>(b) < boneCount;
            // The shader reads all four indices, so even an unused influence needs a slot inside
            // the palette; only a non-zero weight enlarges that slot's box.
            g.bone[k] = inRange ? static_cast<uint8_t>(b) : ownSlot;
            g.weight[k] = w.weight[k];
            if (w.weight[k] != 0.0f) addToSlot(g.bone[k], verts[v]);
        }
    }
    GpuDevice::UploadGeometry(_restGeometry, data, _mesh->Indices(), false, &bones);
    return _restGeometry.vao;
}

// Both are released because a renderer can have switched between the two paths during its life.
void SkinnedMeshRenderer::ReleaseGpu() {
    GpuDevice::ReleaseGeometry(_geometry);
    GpuDevice::ReleaseGeometry(_restGeometry);
}
