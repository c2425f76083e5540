// Stored progress out of its range (another build, a hand edit, a damaged file) is read into
// range and the game starts; the wallet and the counters stop at their limits.
#include <climits>
#include <map>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "tests/game/flow/GameFixture.h"

namespace {

// One row of the table: what the store holds before the start, and what must be true after one
// level. The completed map names just the keys that matter to the row.
struct RangeCase {
    const char* name;
    std::map<std::string, int> stored;
    const char* loads;                     // the level scene that loads
    std::map<std::string, int> completed;  // the store after completing it (and claiming x4)
    bool logged = true;                    // a stored value was out of range
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RangeCase's namespace;
// failures then show the row's name.
void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

class StoredRangeTest : public GameFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(StoredRangeTest, IsReadIntoRangeAndSaturates) {
    const RangeCase& c = GetParam();
    AddLevel("L1", {{36}, {36}}, 100.0f);  // pays 12
    AddLevel("L2", {{36}, {36}}, 100.0f);
    AddLevel("B1", {{36}, {36}}, 100.0f);
    // Has to exist before StartGame, since the out-of-range lines are logged while the store is
    // read.
    LogCapture log;
    presetStore = c.stored;
    StartGame();
    EXPECT_EQ(LoadedLevelName(), c.loads);
    // Checked in both directions: a row whose values are in range must not log the line.
    EXPECT_EQ(log.Contains("out of range"), c.logged);
    EXPECT_GE(lm->coins, 0);
    EXPECT_GE(lm->eventLevel(), 1);

    PlayLevel();
    lm->CompleteCurrentLevel();
    // The level pays 12 and the x4 claim adds 36, which gives the 48 coins in the table.
    lm->UpdateMultiplicator(4);
    lm->ClaimMultipliedCoins();
    gm->Reset();
    Seconds(1.0f);
    for (const auto& [key, value] : c.completed)
        EXPECT_EQ(KeyValueStore::Shared().GetInt(key, -1), value) << key;
    EXPECT_FALSE(LoadedLevelName().empty()) << "the next level loads";
}

constexpr int kMaxLevel = LevelManager::MAX_LEVEL_NUMBER;

INSTANTIATE_TEST_SUITE_P(
    Values, StoredRangeTest,
    ::testing::Values(
        RangeCase{"negative level", {{"Level", -1}}, "L1", {{"Level", 1}, {"Coins", 48}}},
        RangeCase{"lowest level", {{"Level", INT_MIN}}, "L1", {{"Level", 1}}},
        RangeCase{"negative bonus level",
                  {{"BonusLevel", -1}, {"IsBonusLevelActive", 1}},
                  "B1",
                  {{"BonusLevel", 1}, {"IsBonusLevelActive", 0}}},
        RangeCase{"bonus flag not 0 or 1", {{"IsBonusLevelActive", 7}}, "L1", {{"Level", 1}}},
        RangeCase{"highest event level",
                  {{"EventLevel", INT_MAX}, {"Level", 1}, {"IsBonusLevelActive", 1}},
                  "B1",
                  {{"EventLevel", kMaxLevel}, {"Level", 2}}},
        RangeCase{"wallet near the limit",
                  {{"Coins", INT_MAX - 3}},
                  "L1",
                  {{"Coins", INT_MAX}, {"EventLevel", 2}},
                  false},
        RangeCase{"negative wallet", {{"Coins", -50}}, "L1", {{"Coins", 48}}}),
    [](const ::testing::TestParamInfo<RangeCase>& info) {
        // GoogleTest accepts no spaces in parameter names, so "negative level" becomes
        // "negativelevel". The names must stay distinct after this.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (*p != ' ') name += *p;
        return name;
    });

}  // namespace
