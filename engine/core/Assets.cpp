/*
 * Finds shared assets by type and name, and makes a missing one with its generator or, without
 * one, its type's loader. Finished assets live in a table owned by the current engine, while
 * generators and loaders are statics that outlast it.
 */
#include "engine/core/Assets.h"

#include "engine/core/Engine.h"

void Assets::Clear() {
    Table().clear();
}

std::shared_ptr<Asset> Assets::GetErased(std::type_index type, const std::string& name) {
    auto& table = Table();
    auto it = table.find({type, name});
    // A null registered under the name also counts as found, so neither generator nor loader runs.
    if (it != table.end()) return it->second;
    auto& generators = Generators();
    if (auto git = generators.find({type, name}); git != generators.end()) {
        // Copied: a generator may register others (or itself) while it runs.
        Generator make = git->second;
        std::shared_ptr<Asset> made = make();
        // A generator that gives null ends the request; the loader is not tried as a second
        // choice.
        if (!made) return nullptr;
        made->SetAssetName(name);
        Table()[{type, name}] = made;
        return made;
    }
    auto& loaders = Loaders();
    auto lit = loaders.find(type);
    if (lit == loaders.end()) return nullptr;
    std::shared_ptr<Asset> loaded = lit->second(name);
    if (!loaded) return nullptr;
    loaded->SetAssetName(name);
    Table()[{type, name}] = loaded;
    return loaded;
}

namespace {

// The registered assets of one run.
struct AssetTable {
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets;
};

}  // namespace

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Assets::Table() {
    if (Engine::HasCurrent()) return Engine::Current().Owned<AssetTable>().assets;
    // Engine-less use (tools) keeps its assets for the process.
    static AssetTable fallback;
    return fallback.assets;
}

std::map<std::type_index, Assets::Loader>& Assets::Loaders() {
    // Built on the first call, so static initialisers can register loaders in whatever order they
    // run.
    static std::map<std::type_index, Loader> loaders;
    return loaders;
}

std::map<std::pair<std::type_index, std::string>, Assets::Generator>& Assets::Generators() {
    static std::map<std::pair<std::type_index, std::string>, Generator> generators;
    return generators;
}
