/*
 * Reads a level design from JSON and switches its active level list. The active list is not among
 * the reflected fields, so a freshly loaded design has none until UpdateABTestLevels copies one of
 * the name lists.
 */
#include "game/flow/LevelDesign.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Templates.h"

// The active list is a separate copy and keeps its old content until UpdateABTestLevels runs
// again.
void LevelDesign::PopulateLevelNames() {
    shortLevelNames = shortLevels;
    longLevelNames = longLevels;
    bonusLevelNames = bonusLevels;
}

void LevelDesign::UpdateABTestLevels(bool pABTestValue) {
    _levelNames.clear();
    _levelNames = pABTestValue ? longLevelNames : shortLevelNames;
}

void LevelDesign::Reflect(StructFields<LevelDesign>& f) {
    f.Field("shortLevels", &LevelDesign::shortLevels)
        .Field("longLevels", &LevelDesign::longLevels)
        .Field("bonusLevels", &LevelDesign::bonusLevels)
        .Field("shortLevelNames", &LevelDesign::shortLevelNames)
        .Field("longLevelNames", &LevelDesign::longLevelNames)
        .Field("bonusLevelNames", &LevelDesign::bonusLevelNames);
}

void LevelDesign::InstallLoader() {
    Assets::SetLoader<LevelDesign>([](const std::string& name) -> std::shared_ptr<Asset> {
        // The name becomes part of a file path below, so it is checked before the path is built.
        if (!Templates::IsValidName(name)) {
            Log::Error("level design refused: invalid name '" + name + "'");
            return nullptr;
        }
        std::string label = "level design '" + name + "'";
        auto doc = SceneSerializer::ReadFile(
            Engine::Current().ContentPath("data/" + name + ".json"), label);
        // A null document gives a null asset, so an unreadable file is never mistaken for an empty
        // design.
        if (!doc) return nullptr;
        auto design = std::make_shared<LevelDesign>();
        LoadContext ctx(label);
        FieldTraits<LevelDesign>::Read(*design, *doc, ctx);
        return design;
    });
}
