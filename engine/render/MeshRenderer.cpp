#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(MeshRenderer, Renderable,
                          [](TypeInfo& t) { t.Field("mesh", &MeshRenderer::_mesh); })

Bounds MeshRenderer::WorldBounds() const {
    if (!_mesh) return Bounds(transform().Position(), Vector3::Zero());
    return _mesh->GetBounds().Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::CollectDrawItems(std::vector<DrawItem>& out) {
    if (!_mesh || _materials.empty() || _mesh->SubMeshCount() == 0) return;
    const Matrix4& model = transform().LocalToWorldMatrix();
    Bounds wb = _mesh->GetBounds().Transformed(model);
    uint64_t version = transform().Version();
    for (int i = 0; i < _mesh->SubMeshCount(); ++i) {
        if (_mesh->SubMeshes()[i].indexCount == 0) continue;
        Material* m = _materials[std::min<size_t>(i, _materials.size() - 1)].get();
        if (!m) continue;
        DrawItem item;
        item.owner = this;
        item.mesh = _mesh.get();
        item.subMesh = i;
        item.material = m;
        item.model = model;
        item.worldBounds = wb;
        item.transformVersion = version;
        out.push_back(item);
    }
}
