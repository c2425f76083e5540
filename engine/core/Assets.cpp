#include "engine/core/Assets.h"

void Assets::Clear() {
    Table().clear();
}

std::shared_ptr<Asset> Assets::GetErased(std::type_index type, const std::string& name) {
    auto& table = Table();
    auto it = table.find({type, name});
    if (it != table.end()) return it->second;
    auto& loaders = Loaders();
    auto lit = loaders.find(type);
    if (lit == loaders.end()) return nullptr;
    std::shared_ptr<Asset> loaded = lit->second(name);
    if (!loaded) return nullptr;
    loaded->SetAssetName(name);
    table[{type, name}] = loaded;
    return loaded;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Assets::Table() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> table;
    return table;
}

std::map<std::type_index, Assets::Loader>& Assets::Loaders() {
    static std::map<std::type_index, Loader> loaders;
    return loaders;
}
