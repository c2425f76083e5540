#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

// Base of components that draw a mesh with materials (mesh renderers, skinned mesh
// renderers). Materials are shared until material() / materials() is called: that gives this
// renderer its own copies, so changing them changes no other renderer.
class Renderable : public Component {
    RUBBLE_COMPONENT(Renderable)

public:
    // Whether the object casts shadows from the key light.
    bool castShadows = true;

    ~Renderable() override;

    // Every enabled renderable in an active object, in the order they were enabled.
    static const std::vector<Renderable*>& All();

    // The first material as set (shared with other renderers unless material() made a copy).
    std::shared_ptr<Material> sharedMaterial() const;
    // Sets the first material (shared); this renderer stops owning a copy of it.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // All materials, one per sub-mesh, as set.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material, made on first access (it then replaces
    // the shared one on this renderer). Null when there is no material.
    std::shared_ptr<Material> material();
    // This renderer's own copies of all materials, made on first access.
    std::vector<std::shared_ptr<Material>> materials();
    // The box around the drawn geometry in world space.
    virtual Bounds WorldBounds() const = 0;
    // Appends one item per drawable sub-mesh (the renderer calls it each frame).
    virtual void CollectDrawItems(std::vector<DrawItem>& out) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Appends one copy of item per sub-mesh of item.mesh that has indices and a material,
    // with its sub-mesh and material filled in (the last material serves the sub-meshes
    // beyond the list). Mesh and skinned mesh renderers both hand their items out this way.
    void AppendDrawItems(const DrawItem& item, std::vector<DrawItem>& out) const;

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _owned;
};
