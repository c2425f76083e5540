#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Material;
class Mesh;
class Texture;

// The generated content's assets, served by name through the Assets registry: one loader per
// asset type (meshes, materials, textures) hands each name to the generator whose prefix it
// starts with. Built in: "mesh/props/", "mesh/rooms/", "mat/props/", "mat/rooms/", "tex/".
// Other content code adds its own prefixes with the Add...Source calls.
class ContentLibrary {
public:
    template <typename T>
    using Source = std::function<std::shared_ptr<T>(const std::string& name)>;

    // Installs the mesh, material, texture and level-design loaders. Call once at start-up,
    // before scenes or templates load; calling again is harmless.
    static void RegisterAll();
    // Adds a generator for asset names starting with prefix (the longest matching prefix
    // wins; a later source for the same prefix replaces the earlier one).
    static void AddMeshSource(const std::string& prefix, Source<Mesh> source);
    static void AddMaterialSource(const std::string& prefix, Source<Material> source);
    static void AddTextureSource(const std::string& prefix, Source<Texture> source);

    // The room surface pattern names, for the level manager's floor, wall and ceiling lists.
    static const std::vector<std::string>& FloorTextureNames();
    static const std::vector<std::string>& WallTextureNames();
    static const std::vector<std::string>& CeilingTextureNames();
    // A new prop material: white, lit, vertex-coloured; glossy for screens, glass and china.
    static std::shared_ptr<Material> MakePropMaterial(const std::string& assetName);
};
