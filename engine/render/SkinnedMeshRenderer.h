#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/GpuGeometry.h"
#include "engine/render/Renderable.h"

// Draws a mesh deformed by bones: each vertex follows up to four bones by its weights,
// through the mesh's bind poses. Skinning runs on the CPU once per frame when a bone moved
// (characters are few and small), into a world-space copy the GPU draws. The mesh can be
// swapped at any time; bones without a live transform follow this renderer's transform.
class SkinnedMeshRenderer : public Renderable {
    RUBBLE_COMPONENT(SkinnedMeshRenderer)

public:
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

    // Skins the mesh now if a bone or the mesh changed since the last time.
    void UpdateSkin();
    // World-space positions of the skinned vertices as of the last UpdateSkin.
    const std::vector<Vector3>& SkinnedVertices() const { return _worldPositions; }

    Bounds WorldBounds() const override;
    void CollectDrawItems(std::vector<DrawItem>& out) override;

private:
    unsigned Upload();
    void ReleaseGpu();

    std::shared_ptr<Mesh> _mesh;
    std::vector<Ref<Transform>> _bones;
    Ref<Transform> _rootBone;
    std::vector<Vector3> _worldPositions;
    std::vector<Vector3> _worldNormals;
    std::vector<Vector3> _worldSmooth;
    Bounds _worldBounds;
    // What the last skinning saw, to skip work when nothing moved.
    std::vector<uint64_t> _seenVersions;
    uint64_t _seenMeshVersion = 0;
    const Mesh* _seenMesh = nullptr;
    uint64_t _skinVersion = 0;
    uint64_t _uploadedVersion = 0;
    GpuGeometry _geometry;
};
