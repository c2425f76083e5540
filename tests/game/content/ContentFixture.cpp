/*
 * Builds and tears down the engine around each content test and gives the tests small helpers for
 * placing templates and listing their files. Registration comes first, then the engine, then the
 * people's templates, which have to be made again whenever the engine is replaced.
 */
#include "tests/game/content/ContentFixture.h"

#include <algorithm>
#include <filesystem>

#include "content/src/characters/CharacterCatalog.h"
#include "content/src/levels/ContentLibrary.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/destruction/BreakableParent.h"

namespace fs = std::filesystem;

void ContentTest::SetUp() {
    ContentLibrary::RegisterAll();
    Restart();
}

void ContentTest::Restart() {
    // The old engine is destroyed before the next is constructed; assigning straight over it would
    // let both exist for a moment.
    engine.reset();
    EngineConfig cfg;
    cfg.fixedFrameTime = 0.02f;
    cfg.headless = true;
    // A fixed seed keeps random choices the same from run to run.
    cfg.seed = 3;
    engine = std::make_unique<Engine>(cfg);
    // The people's templates are made in code, into each engine.
    CharacterCatalog::RegisterTemplates();
}

void ContentTest::TearDown() {
    engine.reset();
}

GameObject* ContentTest::MakeFloor() {
    GameObject* floor = GameObject::Create("Floor");
    // The box is 1 high, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    return floor;
}

GameObject* ContentTest::MakeGroup() {
    GameObject* root = GameObject::Create("Props");
    GameObject* group = GameObject::Create("Group", &root->transform());
    group->AddComponent<BreakableParent>();
    return group;
}

GameObject* ContentTest::Spawn(const std::string& templateName, GameObject* parent) {
    GameObject* proto = Templates::Prototype(templateName);
    if (!proto) return nullptr;
    return GameObject::Instantiate(*proto, parent ? &parent->transform() : nullptr);
}

std::vector<std::string> ContentTest::TemplateFiles(const std::string& folder) {
    std::vector<std::string> names;
    fs::path base = fs::path(RUBBLE_CONTENT_DIR) / "templates";
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : fs::recursive_directory_iterator(base / folder, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        fs::path rel = fs::relative(e.path(), base);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
