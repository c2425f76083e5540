/*
 * Runs the inspector inside a real engine loop on a headless window and judges it by its effects:
 * pixels read back from the frame, and the game clock. The fixture builds the window, then the
 * engine, then the modules, and takes them down in reverse. Input and pause changes are made
 * between calls to RunFrames, which lets the engine act on them.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/inspector/Inspector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestFolder.h"

namespace {

// A headless 540 x 960 window, an engine drawing a plain sky and the inspector on it.
class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowConfig wc;
        wc.width = 540;
        wc.height = 960;
        wc.headless = true;
        window = std::make_unique<Window>(wc);
        // A failed assertion here ends SetUp, and the test body is then skipped, so no test runs
        // without a window.
        ASSERT_TRUE(window->IsOpen()) << "no headless GL context";
        EngineConfig cfg;
        // With a fixed frame time each frame adds exactly 1/60 s times the time scale, which the
        // pause test relies on.
        cfg.fixedFrameTime = 1.0f / 60.0f;
        cfg.headless = true;
        cfg.dataDir = folder.Path().string();
        engine = std::make_unique<Engine>(cfg);
        engine->Module<InputModule>();
        renderer = &engine->Module<Renderer>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->backgroundColor = sky;
        inspector = &engine->Module<Inspector>();
    }

    // The engine goes before the window it draws on. The renderer and inspector pointers belong to
    // the engine and are invalid from here on.
    void TearDown() override {
        engine.reset();
        window.reset();
    }

    // Sums the differences of the three colour channels and ignores alpha. The limit of 0.03,
    // about 7.6 steps of 255, leaves room for 8-bit rounding.
    static bool Near(const Color& a, const Color& b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.03f;
    }

    const Color sky = Color(0.2f, 0.6f, 0.9f, 1.0f);
    TestFolder folder{"inspector"};
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    Inspector* inspector = nullptr;
};

TEST_F(InspectorTest, PanelsDrawOverTheFrameWhileShownAndF1TogglesThem) {
    ASSERT_TRUE(inspector->Attach(*window, false));
    // Inside the first panel (top left), and far right where no panel reaches.
    const int x = 120, y = 960 - 120, farX = 520;
    engine->RunFrames(2);
    EXPECT_TRUE(Near(renderer->ReadPixel(x, y), sky)) << "hidden: nothing drawn";

    // Press and release both arrive before the next frame, and must still count as one toggle.
    Input::InjectKey(Inspector::kToggleKey, true);
    Input::InjectKey(Inspector::kToggleKey, false);
    engine->RunFrames(2);
    ASSERT_TRUE(inspector->Visible());
    EXPECT_FALSE(Near(renderer->ReadPixel(x, y), sky)) << "the panel covers the sky";
    EXPECT_TRUE(Near(renderer->ReadPixel(farX, y), sky)) << "the right side stays the game's";

    // The key is left down for two frames here: holding it must toggle once, not once per frame.
    Input::InjectKey(Inspector::kToggleKey, true);
    engine->RunFrames(2);
    EXPECT_FALSE(inspector->Visible());
    EXPECT_TRUE(Near(renderer->ReadPixel(x, y), sky));
}

TEST_F(InspectorTest, PauseHoldsGameTimeAndStepRunsOneFrameAtTheEarlierScale) {
    ASSERT_TRUE(inspector->Attach(*window, true));
    Time::SetTimeScale(0.5f);
    engine->RunFrames(2);
    // The inspector is not paused yet, so this step must not stop the clock.
    inspector->Step();
    const float before = Time::time();
    engine->RunFrames(1);
    EXPECT_GT(Time::time(), before) << "a step while running changes nothing";

    inspector->SetPaused(true);
    const float paused = Time::time();
    engine->RunFrames(3);
    EXPECT_FLOAT_EQ(Time::time(), paused);
    inspector->Step();
    engine->RunFrames(1);
    // One step at the earlier scale of 0.5 adds 0.5 / 60, about 0.0083 s.
    EXPECT_NEAR(Time::time(), paused + 0.5f / 60.0f, 1e-5f);
    engine->RunFrames(2);
    EXPECT_NEAR(Time::time(), paused + 0.5f / 60.0f, 1e-5f) << "paused again after the step";
    // Pausing works through a time scale of 0, so the earlier 0.5 has to be remembered and put
    // back on resuming.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);

    inspector->SetPaused(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    engine->RunFrames(1);
    EXPECT_GT(Time::time(), paused + 0.5f / 60.0f);
}

}  // namespace
