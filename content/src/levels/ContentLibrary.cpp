/*
 * Connects asset names to the code that makes the assets. Each asset type has its own table of
 * prefixes, the Add...Source calls fill it, and a Serve function installed in Assets as that
 * type's loader searches it. The tables are read when an asset is asked for, so a source added
 * after RegisterAll() still takes part.
 */
#include "content/src/levels/ContentLibrary.h"

#include <map>

#include "content/src/characters/CharacterCatalog.h"
#include "content/src/props/PropCatalog.h"
#include "content/src/rooms/RoomKit.h"
#include "content/src/rooms/RoomTextures.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/flow/LevelDesign.h"

namespace {

template <typename T>
std::map<std::string, ContentLibrary::Source<T>>& Sources() {
    // One table for each T, made on first use, so sources can be added before RegisterAll() runs.
    static std::map<std::string, ContentLibrary::Source<T>> sources;
    return sources;
}

// The source whose prefix is the longest one the name starts with.
template <typename T>
std::shared_ptr<Asset> Serve(const std::string& name) {
    const ContentLibrary::Source<T>* best = nullptr;
    size_t bestLength = 0;
    // With sources for "mat/props/" (10 characters) and "mat/props/gold/" (15), the name
    // "mat/props/gold/ring" matches both and goes to the second. The !best test lets even an empty
    // prefix match as a fallback.
    for (const auto& [prefix, source] : Sources<T>())
        if (name.rfind(prefix, 0) == 0 && (!best || prefix.size() > bestLength)) {
            best = &source;
            bestLength = prefix.size();
        }
    if (!best) return nullptr;
    return (*best)(name);
}

}  // namespace

void ContentLibrary::RegisterAll() {
    // Running this again puts the built-in sources back over any replacement registered for the
    // same prefixes.
    AddMeshSource("mesh/props/", &PropCatalog::FindMesh);
    AddMeshSource("mesh/rooms/", &RoomKit::FindMesh);
    AddMaterialSource("mat/props/", &ContentLibrary::MakePropMaterial);
    AddMaterialSource("mat/rooms/", &RoomKit::MakeMaterial);
    AddTextureSource("tex/", &RoomTextures::Make);
    Assets::SetLoader<Mesh>(&Serve<Mesh>);
    Assets::SetLoader<Material>(&Serve<Material>);
    Assets::SetLoader<Texture>(&Serve<Texture>);
    LevelDesign::InstallLoader();
    // The people's templates are made in code, into the running engine (tools without one
    // only need the names).
    if (Engine::HasCurrent())
        CharacterCatalog::RegisterTemplates();
    else
        CharacterCatalog::RegisterAssets();
}

void ContentLibrary::AddMeshSource(const std::string& prefix, Source<Mesh> source) {
    Sources<Mesh>()[prefix] = std::move(source);
}

void ContentLibrary::AddMaterialSource(const std::string& prefix, Source<Material> source) {
    Sources<Material>()[prefix] = std::move(source);
}

void ContentLibrary::AddTextureSource(const std::string& prefix, Source<Texture> source) {
    Sources<Texture>()[prefix] = std::move(source);
}

const std::vector<std::string>& ContentLibrary::FloorTextureNames() {
    return RoomTextures::FloorNames();
}

const std::vector<std::string>& ContentLibrary::WallTextureNames() {
    return RoomTextures::WallNames();
}

const std::vector<std::string>& ContentLibrary::CeilingTextureNames() {
    return RoomTextures::CeilingNames();
}

std::shared_ptr<Material> ContentLibrary::MakePropMaterial(const std::string& assetName) {
    // The source is called for every name under "mat/props/", so a name other than these two has
    // to be turned away with null.
    if (assetName != "mat/props/matte" && assetName != "mat/props/glossy") return nullptr;
    auto m = Material::Create("Standard");
    m->SetFloat("_Smoothness", assetName == "mat/props/glossy" ? 0.6f : 0.22f);
    return m;
}
