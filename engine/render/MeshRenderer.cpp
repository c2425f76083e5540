/*
 * Turns a mesh and its object's transform into world bounds and draw items, with the fields common
 * to the whole mesh filled once before AppendDrawItems takes over.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(MeshRenderer, Renderable,
                          [](TypeInfo& t) { t.Field("mesh", &MeshRenderer::_mesh); })

Bounds MeshRenderer::WorldBounds() const {
    // Without a mesh the bounds shrink to a point at the object's position.
    if (!_mesh) return Bounds(transform().Position(), Vector3::Zero());
    return _mesh->GetBounds().Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::CollectDrawItems(std::vector<DrawItem>& out) {
    if (!_mesh || _materials.empty() || _mesh->SubMeshCount() == 0) return;
    DrawItem item;
    item.owner = this;
    item.mesh = _mesh.get();
    item.model = transform().LocalToWorldMatrix();
    item.worldBounds = _mesh->GetBounds().Transformed(item.model);
    item.transformVersion = transform().Version();
    AppendDrawItems(item, out);
}
