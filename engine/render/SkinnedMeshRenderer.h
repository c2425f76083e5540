#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/GpuGeometry.h"
#include "engine/render/Renderable.h"
#include "engine/render/Shader.h"

// Draws a mesh deformed by bones: each vertex follows up to four bones by its weights,
// through the mesh's bind poses. By default the vertex shader skins it: the mesh goes to the
// GPU once in its rest pose with bone indices and weights, and each frame only the bone
// palette (one world matrix per bone, plus one for this renderer's own transform) changes.
// The CPU path skins into a world-space copy instead; it serves when gpuSkinning is off, the
// mesh has more bones than the palette holds, the device's vertex stage is too small or a
// material's shader has no skinned variant. Both paths give the same picture. The mesh can be
// swapped at any time; bones without a live transform follow this renderer's transform.
class SkinnedMeshRenderer : public Renderable {
    RUBBLE_COMPONENT(SkinnedMeshRenderer)

public:
    // The most bones the vertex shader skins (the palette's last slot is this renderer's own
    // transform); meshes with more are skinned on the CPU.
    static constexpr int kMaxGpuBones = Shader::kBonePaletteSize - 1;

    // Whether the vertex shader may skin this mesh (the CPU path when false).
    bool gpuSkinning = true;

    ~SkinnedMeshRenderer() override;

    // The skinned mesh (shared; it carries the bone weights and bind poses).
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The bone transforms, indexed like the mesh's bind poses.
    const std::vector<Ref<Transform>>& bones() const { return _bones; }
    void SetBones(std::vector<Ref<Transform>> bones);
    // The transform that anchors the bounds (optional).
    Transform* rootBone() const { return _rootBone.Get(); }
    void SetRootBone(Transform* t) { _rootBone = t; }

    // Skins the mesh on the CPU now if a bone or the mesh changed since the last time (the
    // bounds then hold the skinned vertices exactly).
    void UpdateSkin();
    // World-space positions of the skinned vertices as of the last UpdateSkin.
    const std::vector<Vector3>& SkinnedVertices() const { return _worldPositions; }
    // Whether the last collection for drawing handed the mesh to the vertex shader.
    bool SkinnedOnGpu() const { return _drawnOnGpu; }

    Bounds WorldBounds() const override;
    void CollectDrawItems(std::vector<DrawItem>& out) override;

private:
    // Notes a change of the mesh or of any bone since the last call (bumps _poseVersion).
    void TrackPose();
    // The palette for the current pose and the bounds it gives (a box per bone's vertices).
    void UpdatePalette();
    bool CanSkinOnGpu();
    unsigned Upload();
    unsigned UploadRestPose();
    void ReleaseGpu();

    std::shared_ptr<Mesh> _mesh;
    std::vector<Ref<Transform>> _bones;
    Ref<Transform> _rootBone;
    std::vector<Vector3> _worldPositions;
    std::vector<Vector3> _worldNormals;
    std::vector<Vector3> _worldSmooth;
    Bounds _worldBounds;
    // What the last TrackPose saw, to skip work when nothing moved.
    std::vector<uint64_t> _seenVersions;
    uint64_t _seenMeshVersion = 0;
    const Mesh* _seenMesh = nullptr;
    uint64_t _poseVersion = 0;
    // The pose versions the CPU copy, its upload and the palette were made for.
    uint64_t _skinVersion = 0;
    uint64_t _uploadedVersion = 0;
    uint64_t _paletteVersion = 0;
    GpuGeometry _geometry;
    // The GPU path: bone matrices, the rest pose with bone attributes and, per palette slot,
    // the rest-pose box of the vertices it moves (empty slots have none).
    std::vector<Matrix4> _palette;
    std::vector<Bounds> _slotBoxes;
    std::vector<bool> _slotUsed;
    GpuGeometry _restGeometry;
    const Mesh* _restMesh = nullptr;
    uint64_t _restMeshVersion = 0;
    size_t _restBoneCount = 0;
    bool _drawnOnGpu = false;
    bool _fallbackLogged = false;
};
