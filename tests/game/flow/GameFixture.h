#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/TestFolder.h"

class GameManager;
class LevelManager;
class LevelDesign;
class UIManager;
struct AnalyticsEvent;

// One prop of a test level: its hit points and whether it is important in its group.
struct TestProp {
    float hitpoints = 12.0f;
    bool important = false;
};

// A headless run of the game's flow: a main scene made in code with the managers, and level
// scenes made in code. Each test gets its own data folder (store, analytics).
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers a level scene with these props under one group (tag "Level" on its root).
    void AddLevel(const std::string& name, std::vector<TestProp> props,
                  float breakPercentage = 75.0f);
    // Builds the main scene (the managers) and runs frames until the first level is loaded.
    void StartGame();
    // Runs n frames.
    void Frames(int n) { engine->RunFrames(n); }
    // Runs frames for the given seconds of game time.
    void Seconds(float s) { engine->RunSeconds(s); }
    // Taps to play: GameManager.Play.
    void PlayLevel();
    // Completes the level through the debug command, then leaves through the reset and runs
    // until the next level is loaded.
    void CompleteAndContinue();
    // Breaks n props of the loaded level, in order.
    void BreakProps(int n);
    // Analytics design events recorded so far with that name.
    std::vector<AnalyticsEvent> Events(const std::string& name) const;
    std::vector<std::string> EventNames() const;
    // The name of the loaded level scene ("" when none).
    std::string LoadedLevelName() const;

    TestFolder folder{"game"};
    std::filesystem::path dataDir = folder.Path();
    std::unique_ptr<Engine> engine;
    std::shared_ptr<LevelDesign> design;
    std::vector<std::string> longLevels{"L1", "L2", "L3"};
    std::vector<std::string> shortLevels{"S1", "S2"};
    std::vector<std::string> bonusLevels{"B1", "B2"};
    int bonusInterval = 5;
    std::map<std::string, int> presetStore;
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
    UIManager* ui = nullptr;
};
