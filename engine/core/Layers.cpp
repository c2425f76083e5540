/*
 * Holds a table of 32 layer names and translates between a name, its index and its bit mask.
 * Construction fills slot 0 and then lays the JSON settings over it one entry at a time, so a bad
 * entry leaves its slot as it was. The static lookups read the module of the current engine, while
 * SetName changes the instance it is called on.
 */
#include "engine/core/Layers.h"

#include <charconv>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"

namespace {

constexpr const char* kSettingsFile = "settings/Layers.json";

}  // namespace

Layers::Layers() {
    _names[0] = "Default";
    LoadSettings();
}

Layers& Layers::Current() {
    return Engine::Current().Module<Layers>();
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const Layers& layers = Current();
    for (int i = 0; i < 32; ++i)
        if (layers._names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Current()._names[static_cast<size_t>(layer)];
}

unsigned Layers::GetMask(std::string_view name) {
    int layer = NameToLayer(name);
    // Layer 8 gives 1u << 8 = 256; the unsigned 1 keeps the shift valid for layer 31.
    return layer < 0 ? 0u : 1u << layer;
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layers: layer " + std::to_string(layer) + " is outside 0-31");
        return;
    }
    _names[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::LoadSettings() {
    const std::string path = Engine::Current().ContentPath(kSettingsFile);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::optional<nlohmann::json> doc = SceneSerializer::ReadFile(path, kSettingsFile);
    if (!doc) return;
    const nlohmann::json* table =
        doc->is_object() && doc->contains("layers") ? &(*doc)["layers"] : nullptr;
    if (!table || !table->is_object()) {
        Log::Error(std::string(kSettingsFile) + ": expected an object \"layers\"");
        return;
    }
    for (const auto& [key, value] : table->items()) {
        int layer = -1;
        auto [end, err] = std::from_chars(key.data(), key.data() + key.size(), layer);
        // The whole key must parse: "8a" reads as 8 but stops before the end, and "32" reads fully
        // but fails the range test.
        if (err != std::errc() || end != key.data() + key.size() || layer < 0 || layer > 31) {
            Log::Error(std::string(kSettingsFile) + ": layer '" + key + "' is not a number 0-31");
            continue;
        }
        if (!value.is_string()) {
            Log::Error(std::string(kSettingsFile) + ": the name of layer " + key +
                       " is not a text");
            continue;
        }
        _names[static_cast<size_t>(layer)] = value.get<std::string>();
    }
}
