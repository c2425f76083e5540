/*
 * Keeps the list of enabled mesh-drawing components and manages whether their materials are shared
 * or private. _owned runs beside _materials and marks the slots holding a private clone; the
 * shared setters clear the marks and the material accessors set them. At draw time AppendDrawItems
 * turns one prepared item into one per sub-mesh.
 */
#include "engine/render/Renderable.h"

#include <algorithm>

#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_ABSTRACT_COMPONENT(Renderable, Component, [](TypeInfo& t) {
    t.Field("materials", &Renderable::_materials);
    t.Field("castShadows", &Renderable::castShadows);
})

namespace {

std::vector<Renderable*>& Renderables() {
    static std::vector<Renderable*> all;
    return all;
}

}  // namespace

Renderable::~Renderable() {
    std::erase(Renderables(), this);
}

const std::vector<Renderable*>& Renderable::All() {
    return Renderables();
}

std::shared_ptr<Material> Renderable::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderable::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) _materials.resize(1);
    _materials[0] = std::move(material);
    _owned.resize(_materials.size(), false);
    _owned[0] = false;
}

void Renderable::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _owned.assign(_materials.size(), false);
}

std::shared_ptr<Material> Renderable::material() {
    if (_materials.empty() || !_materials[0]) return nullptr;
    _owned.resize(_materials.size(), false);
    // Cloned once only: later calls return the same copy, so earlier changes to it are kept. The
    // mark also tells materials() to leave this slot alone.
    if (!_owned[0]) {
        _materials[0] = _materials[0]->Clone();
        _owned[0] = true;
    }
    return _materials[0];
}

std::vector<std::shared_ptr<Material>> Renderable::materials() {
    _owned.resize(_materials.size(), false);
    for (size_t i = 0; i < _materials.size(); ++i) {
        if (_materials[i] && !_owned[i]) {
            _materials[i] = _materials[i]->Clone();
            _owned[i] = true;
        }
    }
    return _materials;
}

void Renderable::OnEnable() {
    if (std::find(Renderables().begin(), Renderables().end(), this) == Renderables().end())
        Renderables().push_back(this);
}

void Renderable::OnDisable() {
    // Closes the gap and keeps the others in the order they were enabled.
    std::erase(Renderables(), this);
}

void Renderable::AppendDrawItems(const DrawItem& item, std::vector<DrawItem>& out) const {
    const Mesh& mesh = *item.mesh;
    for (int i = 0; i < mesh.SubMeshCount(); ++i) {
        if (mesh.SubMeshes()[i].indexCount == 0) continue;
        // With two materials and four sub-meshes, sub-meshes 2 and 3 both use material 1. A null
        // slot skips its sub-mesh.
        Material* m = _materials[std::min<size_t>(i, _materials.size() - 1)].get();
        if (!m) continue;
        DrawItem sub = item;
        sub.subMesh = i;
        sub.material = m;
        out.push_back(sub);
    }
}
