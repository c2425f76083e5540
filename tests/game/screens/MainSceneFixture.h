#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestFolder.h"

class Button;
class GameManager;
class LevelManager;
class UIManager;

// The real main scene (its file, MainScene::kFile) over small code-made levels: a content folder of
// its own holds the level design (levels "T1", "T2", "T3", bonus "TB1"), each level is a room with
// a row of box props, and each test gets its own data folder. The engine is made at set-up (on
// that data folder, with the first-run tutorial marked done), so a test may seed the store before
// Load starts the game. Rendering tests open a headless window and draw frames on demand with a
// standalone renderer.
class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the engine with a new one of the given seed and content folder, on the test's
    // data folder.
    void MakeEngine(uint32_t seed, const std::string& contentDir);
    // Opens a 540 x 960 headless window and a renderer that draws only when Draw is called.
    // Call before Start.
    void OpenWindow();
    // Registers the content, starts the toolkit and loads the main scene (no frame run yet).
    void Load();
    // Load, then runs frames until the first level is loaded and the title shows.
    void Start();
    // Runs frames until the condition holds or the seconds of game time pass; the result says
    // whether it held.
    bool RunUntil(const std::function<bool()>& condition, float seconds);
    void Seconds(float s) { engine->RunSeconds(s); }
    // Breaks the loaded level's props one by one (two hits each) until the state leaves play.
    void BreakUntilComplete();
    // True when a level is loaded, the title shows and the black transition is over.
    bool AtTitle() const;
    // The loaded level scene's name ("" when none).
    std::string LoadedLevelName() const;
    // The button whose object has that name (inactive ones included), or null.
    static Button* FindButton(const std::string& name);
    // Draws a frame and writes it to <test binary dir>/<file>.
    void Draw(const std::string& file);
    // The main scene file Load reads: a copy of the game's (content/data/scenes/Main.json),
    // made at set-up.
    std::filesystem::path MainFile() const;
    // Writes a file into the data folder (SDK settings), before Load.
    void WriteData(const std::string& name, const std::string& text) const;

    TestFolder folder{"main"};
    std::filesystem::path root = folder.Path();
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    int propsPerLevel = 8;
    float propHitpoints = 12.0f;
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
    UIManager* ui = nullptr;
};
