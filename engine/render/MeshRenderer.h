#pragma once

#include <memory>

#include "engine/render/Renderable.h"

// Draws a mesh at its object's transform, one material per sub-mesh (the last material
// repeats for extra sub-meshes).
class MeshRenderer : public Renderable {
    RUBBLE_COMPONENT(MeshRenderer)

public:
    // The drawn mesh (shared).
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    Bounds WorldBounds() const override;
    void CollectDrawItems(std::vector<DrawItem>& out) override;

private:
    std::shared_ptr<Mesh> _mesh;
};
