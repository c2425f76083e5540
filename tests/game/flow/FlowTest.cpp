/*
 * Drives the game's flow in a headless engine and checks it through the managers' getters, the
 * stored values and the recorded analytics events. A test first sets the fixture's level lists,
 * bonusInterval, presetStore or level builders and then calls StartGame, which consumes them; gm,
 * lm and design are usable only after that call. From there it plays, breaks props or completes
 * the level by command, and resets, running game seconds in between so that timers tick and scenes
 * load.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Outline.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/LevelManager.h"
#include "sdk/analytics/AnalyticsEvent.h"
#include "tests/game/flow/GameFixture.h"

namespace {

KeyValueStore& Store() {
    return KeyValueStore::Shared();
}

using FlowTest = GameFixture;

TEST_F(FlowTest, EmptyStoreStartsOnTheFirstLongLevelAtTitle) {
    StartGame();
    EXPECT_EQ(gm->state, GameState::Title);
    EXPECT_FALSE(gm->mute());
    EXPECT_TRUE(gm->haptics());
    EXPECT_EQ(design->levels(), longLevels) << "the long list is active";
    EXPECT_EQ(LoadedLevelName(), "L1");
    EXPECT_EQ(lm->eventLevel(), 1);
    EXPECT_EQ(lm->coins, 0);
    EXPECT_FALSE(lm->isBonusLevelActive());
}

TEST_F(FlowTest, StoredSettingsAreReadAtStartUp) {
    // Level is a zero-based index into the list, so 1 loads L2. EventLevel is a separate one-based
    // count, which is why 7 can stand beside it.
    presetStore = {{"Mute", 1},  {"Haptics", 0},    {"lvlABTEST", 1},
                   {"Level", 1}, {"EventLevel", 7}, {"Coins", 40}};
    StartGame();
    EXPECT_TRUE(gm->mute());
    EXPECT_FALSE(gm->haptics());
    EXPECT_TRUE(GameManager::_lvlAbTestValue);
    EXPECT_EQ(design->levels(), longLevels) << "the A/B flag does not pick the list";
    EXPECT_EQ(LoadedLevelName(), "L2");
    EXPECT_EQ(lm->eventLevel(), 7);
    EXPECT_EQ(lm->coins, 40);
}

TEST_F(FlowTest, BonusScheduleWithIntervalFive) {
    // Six levels, so that the list does not wrap before the bonus level at five has been played
    // and left again.
    longLevels = {"L1", "L2", "L3", "L4", "L5", "L6"};
    StartGame();
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(LoadedLevelName(), "L" + std::to_string(level));
        CompleteAndContinue();
        EXPECT_EQ(Store().GetInt("EventLevel"), level + 1);
    }
    EXPECT_EQ(LoadedLevelName(), "L5");
    CompleteAndContinue();
    // Completing L5 only raises the bonus flag. Level and EventLevel move on when B1 is completed:
    // index 4 becomes 5 and number 5 becomes 6, so L6 follows.
    EXPECT_EQ(Store().GetInt("IsBonusLevelActive"), 1);
    EXPECT_EQ(Store().GetInt("EventLevel"), 5) << "the bonus level keeps the level number";
    EXPECT_EQ(LoadedLevelName(), "B1");
    CompleteAndContinue();
    EXPECT_EQ(Store().GetInt("BonusLevel"), 1);
    EXPECT_EQ(Store().GetInt("Level"), 5);
    EXPECT_EQ(Store().GetInt("EventLevel"), 6);
    EXPECT_EQ(Store().GetInt("IsBonusLevelActive"), 0);
    EXPECT_EQ(LoadedLevelName(), "L6");
}

TEST_F(FlowTest, LevelListWrapsAroundAndEventLevelKeepsCounting) {
    bonusInterval = 0;
    StartGame();
    // Three completions walk the three-entry list once: index 0, 1, 2, then 3, which the next load
    // turns into 0. EventLevel goes from 1 to 4 and does not wrap.
    for (int i = 0; i < 3; ++i) CompleteAndContinue();
    EXPECT_EQ(Store().GetInt("Level"), 0) << "the load stored the wrapped index";
    EXPECT_EQ(LoadedLevelName(), "L1");
    EXPECT_EQ(lm->eventLevel(), 4);
}

TEST_F(FlowTest, StoredIndexBeyondTheListWrapsAtLoad) {
    // Index 9 is beyond three long levels and 5 is beyond two bonus levels. The bonus index must
    // become 0, not the remainder 5 % 2 = 1: an index past the end restarts the list. Both are
    // corrected although only B1 is loaded.
    presetStore = {{"Level", 9}, {"BonusLevel", 5}, {"IsBonusLevelActive", 1}};
    StartGame();
    EXPECT_EQ(Store().GetInt("Level"), 0);
    EXPECT_EQ(Store().GetInt("BonusLevel"), 0);
    EXPECT_EQ(LoadedLevelName(), "B1");
}

TEST_F(FlowTest, InLevelInterstitialCountsPlayTimeAcrossLevels) {
    bonusInterval = 0;
    presetStore = {{"EventLevel", 2}, {"Level", 1}};
    StartGame();
    PlayLevel();
    // The extra 0.2 s keeps the check clear of the tick at 20. The 20 counted seconds carry over,
    // so the ad comes after 10 more, at 30 in total, while the event's value is the 10 s of this
    // level alone.
    Seconds(20.2f);
    EXPECT_EQ(lm->secondsElapsedInLevel(), 20);
    CompleteAndContinue();
    PlayLevel();
    Seconds(9.5f);
    EXPECT_TRUE(Events("AdInter:Show:0:LevelTime").empty());
    Seconds(0.6f);
    auto shows = Events("AdInter:Show:0:LevelTime");
    ASSERT_EQ(shows.size(), 1u) << "an interstitial falls due 10 s into level 3";
    EXPECT_DOUBLE_EQ(shows[0].value.value_or(-1), 10.0);
    // Long enough for the interstitial to run and close, since the completion event and the index
    // come from its close callback.
    Seconds(12.0f);
    EXPECT_EQ(Events("AdInter:Complete:0:LevelTime").size(), 1u)
        << "the close callback records and counts";
    EXPECT_EQ(lm->adInterIndex(), 1);
}

TEST_F(FlowTest, TimeInTheFirstLevelIsDiscardedAtItsCompletion) {
    bonusInterval = 0;
    StartGame();
    PlayLevel();
    // The store is empty, so this is event level 1. Its 25 counted seconds must not bring the
    // first interstitial of level 2 forward.
    Seconds(25.2f);
    CompleteAndContinue();
    EXPECT_EQ(lm->secondsElapsedInLevel(), 0);
}

TEST_F(FlowTest, WithoutInLevelInterstitialsTheResetRequestsOneOnce) {
    bonusInterval = 0;
    presetStore = {{"EventLevel", 2}};
    StartGame();
    // As a fetched remote value would (the start put the built-in one back).
    LevelManager::_interIngame = false;
    PlayLevel();
    Seconds(31.0f);
    EXPECT_TRUE(gm->shouldShootInter());
    lm->CompleteCurrentLevel();
    EXPECT_EQ(lm->secondsElapsedInLevel(), 0);
    gm->Reset();
    Seconds(1.0f);
    // Consumed by the reset's request, so later resets do not ask again by themselves.
    EXPECT_FALSE(gm->shouldShootInter());
}

TEST_F(FlowTest, ProgressionStepsForATargetOfNine) {
    // 75 % of 12 props gives the target of 9. Registering L1 before StartGame keeps the fixture
    // from adding its default one.
    AddLevel("L1", std::vector<TestProp>(12), 75.0f);
    StartGame();
    PlayLevel();
    Level* level = lm->loadedLevel();
    ASSERT_EQ(level->props().size(), 12u);
    std::vector<int> stepAfterBreak;
    std::vector<bool> outlinedAfterBreak;
    for (int i = 0; i < 9; ++i) {
        BreakProps(1);
        stepAfterBreak.push_back(lm->currentStep());
        // The last prop is watched because the nine breaks take the props in order and never reach
        // it.
        Outline* o = level->props()[11]->gameObject().GetComponent<Outline>();
        outlinedAfterBreak.push_back(o && o->Enabled());
    }
    // The steps fall on the quarters of 9 rounded up: 2.25, 4.5, 6.75 and 9 become breaks 3, 5, 7
    // and 9.
    EXPECT_EQ(stepAfterBreak, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_FALSE(outlinedAfterBreak[5]);
    EXPECT_TRUE(outlinedAfterBreak[6]) << "outlined from the seventh break on";
    EXPECT_EQ(gm->state, GameState::LevelComplete);
    EXPECT_EQ(Events("PlayerPerf:BrokenObjects:Step_1").at(0).value.value_or(-1), 3.0);
    EXPECT_EQ(Events("PlayerPerf:BrokenObjects:Step_4").at(0).value.value_or(-1), 9.0);
    BreakProps(1);
    EXPECT_EQ(lm->brokenProps(), 9) << "breaks after completion do not count";
}

TEST_F(FlowTest, TwoPropsAtFullPercentageStepOneByOne) {
    // The target is 2, fewer than the four steps of a larger level. A break advances one step at
    // most, so the level ends at step 2.
    AddLevel("L1", std::vector<TestProp>(2), 100.0f);
    StartGame();
    PlayLevel();
    BreakProps(1);
    EXPECT_EQ(Events("PlayerPerf:ThrownObjects:Step_1").size(), 1u);
    EXPECT_EQ(gm->state, GameState::InGame);
    BreakProps(1);
    EXPECT_EQ(Events("PlayerPerf:ThrownObjects:Step_2").size(), 1u);
    EXPECT_TRUE(Events("PlayerPerf:ThrownObjects:Step_3").empty());
    EXPECT_EQ(gm->state, GameState::LevelComplete);
}

TEST_F(FlowTest, BreaksOutsidePlayDoNotCount) {
    StartGame();
    // The game is still at the title here; PlayLevel has not been called.
    BreakProps(2);
    EXPECT_EQ(lm->brokenProps(), 0);
}

TEST_F(FlowTest, CoinRuleRoundsHalfToEven) {
    struct Case {
        float hp;
        int coins;
    };
    for (Case c :
         {Case{3, 0}, Case{9, 2}, Case{15, 2}, Case{20, 3}, Case{21, 4}, Case{0, 0}, Case{60, 10}})
        EXPECT_EQ(Level::CoinsFor(c.hp), c.coins) << c.hp;
}

TEST_F(FlowTest, LevelPaysItsCoinsAndTheClaimPaysTheMultipliedRest) {
    AddLevel("L1", {{36}, {36}}, 100.0f);  // 6 + 6 = 12 coins
    StartGame();
    EXPECT_EQ(lm->loadedLevel()->coins(), 12);
    PlayLevel();
    BreakProps(2);
    EXPECT_EQ(lm->coins, 12);
    lm->UpdateMultiplicator(3);
    // Completion has already paid 12, so a claim at x3 adds 12 * (3 - 1) = 24. The second event
    // pair therefore reports 24 earned on top of a previous wallet of 12.
    lm->ClaimMultipliedCoins();
    EXPECT_EQ(lm->coins, 36);
    EXPECT_EQ(Store().GetInt("Coins"), 36);
    auto earned = Events("MoneyEarned:EndLevelEarnings");
    auto previous = Events("MoneyEarned:PrevInWallet");
    ASSERT_EQ(earned.size(), 2u);
    EXPECT_EQ(earned[0].value.value_or(-1), 12.0);
    EXPECT_EQ(earned[1].value.value_or(-1), 24.0);
    EXPECT_EQ(previous[1].value.value_or(-1), 12.0);
}

TEST_F(FlowTest, InactivePropsAreNeitherCountedNorPaid) {
    // Built by hand because AddLevel cannot make an inactive prop. Only the shown one counts,
    // paying 60 / 6 = 10.
    SceneManager::RegisterBuilder("L1", [](Scene& scene) {
        GameObject* root = GameObject::Create("L1", scene);
        root->SetTag("Level");
        root->AddComponent<Level>()->breakPercentage = 100.0f;
        GameObject* hidden = GameObject::Create("Hidden", &root->transform());
        hidden->AddComponent<Breakable>()->hitpoints = 60;
        hidden->SetActive(false);
        GameObject* shown = GameObject::Create("Shown", &root->transform());
        shown->AddComponent<Breakable>()->hitpoints = 60;
    });
    StartGame();
    EXPECT_EQ(lm->loadedLevel()->props().size(), 1u);
    EXPECT_EQ(lm->loadedLevel()->coins(), 10);
}

TEST_F(FlowTest, ResetRunsOnResetBeforeOnTitle) {
    StartGame();
    std::vector<std::string> order;
    gm->onReset.Subscribe([&] { order.push_back("reset"); });
    gm->onTitle.Subscribe([&] { order.push_back("title"); });
    PlayLevel();
    gm->Reset();
    Seconds(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"reset", "title"}));
    EXPECT_EQ(gm->state, GameState::Title);
}

TEST_F(FlowTest, GameoverThenResetDoesNotLeaveASecondTimer) {
    bonusInterval = 0;
    StartGame();
    PlayLevel();
    Seconds(3.1f);
    gm->Gameover();
    EXPECT_FALSE(lm->timerRunning());
    gm->Reset();
    Seconds(1.0f);
    // The counter may keep its seconds through a game over, so the test compares the difference. A
    // leftover timer would add 8 in these four seconds.
    int before = lm->secondsElapsedInLevel();
    PlayLevel();
    Seconds(4.05f);
    EXPECT_EQ(lm->secondsElapsedInLevel() - before, 4) << "one tick per second, not two";
}

TEST_F(FlowTest, ChangeLevelBeyondTheListDoesNothing) {
    StartGame();
    // ChangeLevel takes a one-based number: 9 is past the three levels and is ignored, 3 loads L3.
    lm->ChangeLevel(9);
    Seconds(1.0f);
    EXPECT_EQ(LoadedLevelName(), "L1");
    lm->ChangeLevel(3);
    Seconds(1.0f);
    EXPECT_EQ(LoadedLevelName(), "L3");
}

TEST_F(FlowTest, AbTestListSwitchKeepsExactlyTheShortNames) {
    StartGame();
    // Switching back and forth must replace the active list; appending would leave extra names
    // behind.
    design->UpdateABTestLevels(true);
    design->UpdateABTestLevels(false);
    EXPECT_EQ(design->levels(), shortLevels);
}

TEST_F(FlowTest, StepCounterCatchesUpOneStepPerBreak) {
    StartGame();
    PlayLevel();
    lm->LevelStepComplete(3);
    EXPECT_EQ(lm->currentStep(), 1) << "one step per call, whatever the threshold";
    // Step 1 is already reached, so a repeated call for it leaves the counter alone.
    lm->LevelStepComplete(1);
    EXPECT_EQ(lm->currentStep(), 1);
}

TEST_F(FlowTest, AimSpreadAddsTheFieldOfView) {
    StartGame();
    lm->SetMaxFOV(10.0f);
    lm->SetMaxFOV(20.0f);
    // The spread is the range covered, not the sum of the calls: 20 + 60 = 80, where adding both
    // angles would give 90.
    EXPECT_FLOAT_EQ(lm->maxFOV(), 80.0f) << "0 to 20 degrees with a 60-degree view";
}

}  // namespace
