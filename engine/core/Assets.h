#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/Asset.h"

// The registry of named assets by type. Assets are shared: the registry and every user hold
// shared pointers. An asset that is not registered yet is made on first use by the generator
// registered under its type and name (assets made in code: painted sprites, synthesised
// sounds), else by the type's loader (files); either result is kept, so it is made once.
class Assets {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& name)>;
    using Generator = std::function<std::shared_ptr<Asset>()>;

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
    // Registers (or with an empty function, removes) the generator of one named asset: Get
    // runs it on the first request of that type and name and keeps what it returns (null:
    // nothing is kept, the next request runs it again). Generators are kept for the process and
    // are tried before the type's loader; an asset registered by name is never generated.
    template <typename T>
    static void SetGenerator(const std::string& name, std::function<std::shared_ptr<T>()> make) {
        if (!make) {
            Generators().erase({std::type_index(typeid(T)), name});
            return;
        }
        Generators()[{std::type_index(typeid(T)), name}] =
            [make = std::move(make)]() -> std::shared_ptr<Asset> { return make(); };
    }
    // True when a generator is registered for that type and name.
    template <typename T>
    static bool HasGenerator(const std::string& name) {
        return Generators().contains({std::type_index(typeid(T)), name});
    }
    // True when an asset of that type and name is held now (registered, generated or loaded),
    // without making it.
    template <typename T>
    static bool IsMade(const std::string& name) {
        return Table().contains({std::type_index(typeid(T)), name});
    }
    // Forgets every registered asset (loaders and generators stay: a generated asset is made
    // again on its next request).
    static void Clear();

private:
    static std::shared_ptr<Asset> GetErased(std::type_index type, const std::string& name);
    static std::map<std::pair<std::type_index, std::string>, Generator>& Generators();
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Table();
    static std::map<std::type_index, Loader>& Loaders();
};
