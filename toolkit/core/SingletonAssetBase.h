#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/SerializeContext.h"

namespace PellmarkTools::Core::DesignPatterns {

// The non-generic base of every SingletonAsset<T>: a data asset loaded once per run, before the
// first scene, from the game's resources. Resources are JSON documents under the content
// folder, "settings/<resource name>.json", holding the asset's reflected fields by name.
// Types take part by registering themselves (PELLMARK_REGISTER_SINGLETON_ASSET) in place of
// the reflection walk.
class SingletonAssetBase : public Asset, public std::enable_shared_from_this<SingletonAssetBase> {
public:
    // Builds an asset of one type from its resource document; faults go to ctx.
    using Loader =
        std::function<std::shared_ptr<SingletonAssetBase>(const nlohmann::json&, LoadContext&)>;

    // One registered asset-singleton type.
    struct TypeEntry {
        // The full type name, for log lines.
        std::string typeName;
        // The resource name; empty for a type without one (it is skipped).
        std::string filename;
        // Null for an abstract type.
        Loader load;
    };

    // Registers the instance of its type (subclasses that override it call the base).
    virtual void Initialize() = 0;

    // The start-up loading: for every registered type with a resource name, in registration
    // order, loads the resource and calls Initialize on the asset. A missing resource is skipped
    // in silence; a malformed one is logged and skipped. Needs a current engine.
    static void OnBeforeSceneLoad();
    // Adds a type to the start-up walk; returns true (for static registration).
    static bool RegisterType(TypeEntry entry);
    // Every registered type, in registration order.
    static const std::vector<TypeEntry>& Types();
    // The content-relative path of a resource ("settings/<name>.json").
    static std::string ResourcePath(const std::string& filename);
    // Loads one resource as an asset of the type; null when the file is missing (silently) or
    // unreadable (logged). Faults in single fields are logged and the rest still loads.
    static std::shared_ptr<SingletonAssetBase> LoadResource(const TypeEntry& type);

    // The loader of a record-like asset type T (one with a static Reflect(StructFields<T>&)).
    template <typename T>
    static std::shared_ptr<SingletonAssetBase> LoadRecord(const nlohmann::json& doc,
                                                          LoadContext& ctx) {
        auto asset = std::make_shared<T>();
        FieldTraits<T>::Read(*asset, doc, ctx);
        return asset;
    }
};

}  // namespace PellmarkTools::Core::DesignPatterns

// Registers an asset-singleton type under its resource name; use once at namespace scope in the
// type's source file (outside any namespace), with the type's qualified name.
#define PELLMARK_REGISTER_SINGLETON_ASSET(Type, Filename, Tag)                               \
    namespace {                                                                              \
    [[maybe_unused]] const bool pellmark_singleton_asset_##Tag =                             \
        ::PellmarkTools::Core::DesignPatterns::SingletonAssetBase::RegisterType(             \
            {::PellmarkTools::Core::TypeNames::FullName<Type>(), Filename,                   \
             &::PellmarkTools::Core::DesignPatterns::SingletonAssetBase::LoadRecord<Type>}); \
    }
