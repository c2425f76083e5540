#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/Asset.h"

// The registry of named assets by type. Assets are shared: the registry and every user hold
// shared pointers. A loader per type creates assets that are not registered yet on first use.
class Assets {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& name)>;

    // Registers (or replaces) an asset under its type and name.
    template <typename T>
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        if (asset) asset->SetAssetName(name);
        Table()[{std::type_index(typeid(T)), name}] = std::move(asset);
    }
    // The asset of that type and name, loading it when a loader is set; null when unknown.
    template <typename T>
    static std::shared_ptr<T> Get(const std::string& name) {
        return std::static_pointer_cast<T>(GetErased(std::type_index(typeid(T)), name));
    }
    // Sets the loader for a type (replacing any earlier one).
    template <typename T>
    static void SetLoader(Loader loader) {
        Loaders()[std::type_index(typeid(T))] = std::move(loader);
    }
    // Forgets every registered asset (loaders stay).
    static void Clear();

private:
    static std::shared_ptr<Asset> GetErased(std::type_index type, const std::string& name);
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Table();
    static std::map<std::type_index, Loader>& Loaders();
};
