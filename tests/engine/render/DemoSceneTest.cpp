#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Window.h"
#include "tests/support/DemoScene.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(DemoSceneTest, WritesFramesWithModestStatistics) {
    // A small portrait window keeps the run short; the demo builds its own engine.
    WindowConfig wc;
    wc.width = 180;
    wc.height = 320;
    wc.headless = true;
    wc.samples = 1;
    Window window(wc);
    ASSERT_TRUE(window.IsOpen());
    TestFolder folder("render-demo");
    const std::filesystem::path& dir = folder.Path();
    RenderDemoConfig cfg;
    cfg.outputDir = dir.string();
    cfg.frames = 60;  // long enough for the first landings and their dust
    cfg.frameEvery = 30;
    RenderDemoResult r = RenderDemo(cfg);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.framesWritten, 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "frame_0030.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "frame_0060.png"));
    const FrameStats& s = r.lastFrame;
    EXPECT_GT(s.sceneTriangles, 1000);
    EXPECT_LE(s.sceneDrawCalls, 12) << "a room of shared-state props is a handful of batches";
    EXPECT_GT(s.shadowDrawCalls, 0);
    EXPECT_EQ(s.outlineDrawCalls, 2);
    EXPECT_GT(s.particles, 0) << "landings throw dust";
    EXPECT_LE(r.peakDrawCalls, 30);
    std::filesystem::remove_all(dir);
}

}  // namespace
