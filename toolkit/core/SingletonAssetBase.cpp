/*
 * Collects asset types as they register, then at start-up turns each usable entry's JSON resource
 * into a live asset. LoadResource does the reading and checking, and an asset it returns registers
 * itself through Initialize. A null result just moves the walk on to the next type.
 */
#include "toolkit/core/SingletonAssetBase.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"

namespace PellmarkTools::Core::DesignPatterns {

namespace {

// The function-local static is built on first use, so registrations made from other source files'
// static initializers find a constructed list whatever order they run in.
std::vector<SingletonAssetBase::TypeEntry>& Registry() {
    static std::vector<SingletonAssetBase::TypeEntry> types;
    return types;
}

}  // namespace

void SingletonAssetBase::OnBeforeSceneLoad() {
    for (const TypeEntry& type : Registry()) {
        if (type.filename.empty() || !type.load) continue;
        if (std::shared_ptr<SingletonAssetBase> asset = LoadResource(type)) asset->Initialize();
    }
}

bool SingletonAssetBase::RegisterType(TypeEntry entry) {
    Registry().push_back(std::move(entry));
    return true;
}

const std::vector<SingletonAssetBase::TypeEntry>& SingletonAssetBase::Types() {
    return Registry();
}

std::string SingletonAssetBase::ResourcePath(const std::string& filename) {
    return "settings/" + filename + ".json";
}

std::shared_ptr<SingletonAssetBase> SingletonAssetBase::LoadResource(const TypeEntry& type) {
    if (!type.load) return nullptr;
    std::string path = Engine::Current().ContentPath(ResourcePath(type.filename));
    std::error_code ec;
    // With the error_code overload, a path that cannot be queried gives false instead of throwing,
    // and is skipped like a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::string label = "resource '" + type.filename + "' (" + type.typeName + ")";
    std::optional<nlohmann::json> doc = SceneSerializer::ReadFile(path, label);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        Log::Error(label + ": expected a JSON object of fields");
        return nullptr;
    }
    LoadContext ctx(label);
    std::shared_ptr<SingletonAssetBase> asset = type.load(*doc, ctx);
    if (asset) asset->SetAssetName(type.filename);
    return asset;
}

}  // namespace PellmarkTools::Core::DesignPatterns
