/*
 * Checks the generated content from the plans down to the files on disk. The generator is run and
 * compared with itself and with the committed folder, the level plans are tested against rules of
 * number, room and reward, and the written templates, scenes and level lists are loaded through
 * the engine. The generator and layout tests need no engine, while those built on ContentTest get
 * a fresh one. After a change to the plans or the generator, the committed files have to be
 * generated again or the comparison fails.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/src/levels/ContentGenerator.h"
#include "content/src/levels/ContentLibrary.h"
#include "content/src/levels/LevelLayouts.h"
#include "content/src/main/MainScene.h"
#include "content/src/props/PropCatalog.h"
#include "content/src/rooms/RoomKit.h"
#include "content/src/rooms/RoomStyle.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Templates.h"
#include "game/flow/LevelDesign.h"
#include "tests/game/content/ContentFixture.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Puts each entry on an indented line of its own, starting with a line break so the list can
// follow a message directly. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// Collects the text of everything logged above or beside Info, so a failing check can show what
// went wrong.
std::string Faults(const LogCapture& log) {
    std::string out;
    for (const auto& e : log.Entries())
        if (e.level != LogLevel::Info) out += "\n  " + e.text;
    return out;
}

}  // namespace

TEST(ContentGeneration, IsDeterministicAndTheCommittedFilesAreCurrent) {
    std::map<std::string, std::string> first = ContentGenerator::Files();
    // Both caches are emptied so that the second run builds its props and rooms anew; with them
    // filled, it could repeat the first run's results and hide a difference.
    PropCatalog::ClearCache();
    RoomKit::ClearCache();
    std::map<std::string, std::string> second = ContentGenerator::Files();
    ASSERT_EQ(first.size(), second.size());
    // With equal sizes, finding each path of the first run in the second also proves that the
    // second has no extra ones.
    for (const auto& [path, text] : first) {
        auto it = second.find(path);
        ASSERT_NE(it, second.end()) << path;
        // Compares inside EXPECT_TRUE, so a failure prints the path and not two whole files.
        EXPECT_TRUE(it->second == text) << path << " differs between two generations";
    }
    std::vector<std::string> diffs = ContentGenerator::Differences(RUBBLE_CONTENT_DIR);
    EXPECT_TRUE(diffs.empty())
        << "the committed content is out of date; run tools/generate_content:" << Join(diffs);
}

TEST(ContentGeneration, TheCheckFindsChangedMissingAndStaleFiles) {
    TestFolder folder("content-check");
    fs::path dir = folder.Path();
    ASSERT_TRUE(ContentGenerator::Write(dir.string()));
    EXPECT_TRUE(ContentGenerator::Differences(dir.string()).empty());
    // One added space leaves the JSON's meaning as it was, yet must count as a change: files are
    // compared by their text.
    std::ofstream(dir / "scenes/Kitchen_1.json", std::ios::app) << " ";
    fs::remove(dir / "templates/props/Vase.json");
    std::ofstream(dir / "templates/props/Gone.json") << "{}";
    // The vectors are compared element by element, so the order counts as well: by path, with Gone
    // before Vase, whatever the kind of difference.
    std::vector<std::string> diffs = ContentGenerator::Differences(dir.string());
    std::vector<std::string> expected{"scenes/Kitchen_1.json (changed)",
                                      "templates/props/Gone.json (stale)",
                                      "templates/props/Vase.json (missing)"};
    EXPECT_EQ(diffs, expected);
    fs::remove_all(dir);
}

TEST(LevelLayouts, AreSoundAndCoverTheLists) {
    std::vector<std::string> problems = ContentGenerator::Problems();
    EXPECT_TRUE(problems.empty()) << Join(problems);
    // Indexed by LevelKind, so the kinds must have the values 0 to 2; a fourth one would need a
    // larger array.
    int counts[3] = {0, 0, 0};
    std::set<std::string> rooms;
    int withBombs = 0;
    for (const LevelPlan& p : LevelLayouts::All()) {
        ++counts[static_cast<int>(p.kind())];
        rooms.insert(p.room().name);
        for (const PlacedProp& prop : p.props())
            if (prop.kind == "ExplosiveBarrel") {
                // Leaving the loop at the first barrel counts levels with barrels, not barrels.
                ++withBombs;
                break;
            }
    }
    EXPECT_GE(counts[static_cast<int>(LevelKind::Short)], 3);
    EXPECT_GE(counts[static_cast<int>(LevelKind::Long)], 8);
    EXPECT_GE(counts[static_cast<int>(LevelKind::Bonus)], 2);
    // Every level has a room of its own, and several hold super bombs.
    EXPECT_EQ(rooms.size(), LevelLayouts::All().size());
    EXPECT_GE(withBombs, 3);
}

// A bonus room is a treat: it pays more than each long level played within two of it (the
// bonus list is played one room after every kBonusLevelInterval long levels).
TEST(LevelLayouts, BonusLevelsPayMoreThanTheLongLevelsAroundThem) {
    // The pointers go on being used after the loop, so LevelLayouts::All() has to return a lasting
    // list and not a temporary.
    std::vector<const LevelPlan*> longs, bonuses;
    for (const LevelPlan& p : LevelLayouts::All()) {
        if (p.kind() == LevelKind::Long) longs.push_back(&p);
        if (p.kind() == LevelKind::Bonus) bonuses.push_back(&p);
    }
    const int n = MainScene::kBonusLevelInterval;
    ASSERT_FALSE(bonuses.empty());
    // Each bonus level needs n long levels before it, which also keeps the index for level `after`
    // within the list.
    ASSERT_GE(longs.size(), bonuses.size() * static_cast<size_t>(n));
    for (size_t b = 0; b < bonuses.size(); ++b) {
        // Level numbers count from 1; the bonus comes between long levels `after` and after + 1.
        const int after = static_cast<int>(b + 1) * n;
        // Takes two long levels on either side of the bonus. If n were 3, the first bonus would
        // follow level 3 and be compared with levels 2 to 5, the second with 5 to 8.
        for (int level = after - 1; level <= after + 2; ++level) {
            // Near the ends some of these neighbours do not exist: after the last long level there
            // may be nothing to compare with.
            if (level < 1 || level > static_cast<int>(longs.size())) continue;
            const LevelPlan& around = *longs[static_cast<size_t>(level - 1)];
            EXPECT_GT(bonuses[b]->Coins(), around.Coins())
                << bonuses[b]->name() << " against " << around.name();
        }
    }
}

TEST_F(ContentTest, EveryTemplateAndLevelSceneLoadsWithoutFaults) {
    // Created before anything is loaded, so it catches the messages of all templates and scenes
    // below.
    LogCapture log;
    std::vector<std::string> templates = TemplateFiles("props");
    std::vector<std::string> rooms = TemplateFiles("rooms");
    // Props may have more files than there are kinds, but rooms must match the styles one for one,
    // so a leftover room file fails.
    EXPECT_GE(templates.size(), PropCatalog::Kinds().size());
    EXPECT_EQ(rooms.size(), RoomStyle::All().size());
    templates.insert(templates.end(), rooms.begin(), rooms.end());
    for (const std::string& name : templates)
        EXPECT_NE(Templates::Prototype(name), nullptr) << name;
    for (const LevelPlan& level : LevelLayouts::All()) {
        Scene* scene = SceneManager::CreateScene("check_" + level.name());
        int faults =
            SceneSerializer::LoadSceneFile(engine->ContentPath("scenes/" + level.name() + ".json"),
                                           "scene '" + level.name() + "'", *scene);
        EXPECT_EQ(faults, 0) << level.name();
    }
    // Warnings count too, so a load that reports zero faults can still fail here.
    EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0)
        << Faults(log);
}

TEST_F(ContentTest, TheLevelDesignListsEveryLevelScene) {
    std::shared_ptr<LevelDesign> design = Assets::Get<LevelDesign>("LevelDesign");
    ASSERT_NE(design, nullptr);
    // Filled in the order of the layouts and compared as whole lists, so a level in the wrong
    // place fails as well as a missing one.
    std::vector<std::string> lists[3];
    for (const LevelPlan& p : LevelLayouts::All())
        lists[static_cast<int>(p.kind())].push_back(p.name());
    EXPECT_EQ(design->shortLevels, lists[static_cast<int>(LevelKind::Short)]);
    EXPECT_EQ(design->longLevels, lists[static_cast<int>(LevelKind::Long)]);
    EXPECT_EQ(design->bonusLevels, lists[static_cast<int>(LevelKind::Bonus)]);
    // The name lists are what PopulateLevelNames would make of the scene lists.
    LevelDesign repopulated = *design;
    // Works on a copy, which leaves the names stored in the loaded asset untouched for the
    // comparison.
    repopulated.PopulateLevelNames();
    EXPECT_EQ(design->shortLevelNames, repopulated.shortLevelNames);
    EXPECT_EQ(design->longLevelNames, repopulated.longLevelNames);
    EXPECT_EQ(design->bonusLevelNames, repopulated.bonusLevelNames);
    for (const auto& list : lists)
        for (const std::string& name : list) EXPECT_TRUE(SceneManager::Exists(name)) << name;
}
