#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIModel.h"
#include "tests/support/SampleScreen.h"

namespace {

// Draws the sample screen over its room in a headless 540 x 960 window and writes
// ui_sample.png next to the test binary.
TEST(SampleScreenTest, DrawsAPolishedScreenWithModelsInsideButtons) {
    WindowConfig wc;
    wc.width = 540;
    wc.height = 960;
    wc.headless = true;
    Window window(wc);
    ASSERT_TRUE(window.IsOpen()) << "no headless GL context";
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    Engine engine(cfg);
    Renderer& renderer = engine.Module<Renderer>();
    SampleScreen::BuildRoom();
    SampleScreen::Parts parts = SampleScreen::Build();
    engine.RunFrames(3);
    std::string path = std::string(RUBBLE_TEST_BINARY_DIR) + "/ui_sample.png";
    ASSERT_TRUE(renderer.Screenshot(path));

    // The play button's face is green; the coin is gold.
    Rect play = parts.play->gameObject().GetComponent<RectTransform>()->ScreenRect();
    Color face = renderer.ReadPixel(static_cast<int>(play.x + play.width * 0.85f),
                                    static_cast<int>(play.Center().y));
    EXPECT_GT(face.g, face.r + 0.2f);
    EXPECT_GT(face.g, face.b + 0.2f);

    // Every visible skin drew its model: the middle of its rectangle is not the button's face.
    ASSERT_EQ(parts.models.size(), 18u);
    int drawn = 0;
    for (UIModel* m : parts.models) {
        if (!m->StageActive()) continue;
        ++drawn;
        Rect r = m->rectTransform()->ScreenRect();
        Color mid =
            renderer.ReadPixel(static_cast<int>(r.Center().x), static_cast<int>(r.Center().y));
        Color edge = renderer.ReadPixel(static_cast<int>(r.x + 2), static_cast<int>(r.yMax() - 2));
        EXPECT_GT(std::fabs(mid.r - edge.r) + std::fabs(mid.g - edge.g) + std::fabs(mid.b - edge.b),
                  0.15f)
            << m->gameObject().transform().Parent()->gameObject().Name();
    }
    EXPECT_EQ(drawn, 6) << "only the shown page's models run their stage";

    // Platform pointer input reaches the screen: a tap on play clicks it.
    engine.Module<InputModule>();
    int clicks = 0;
    parts.play->onClick.Subscribe([&clicks] { ++clicks; });
    Input::InjectPointer(PointerPhase::Down, play.Center());
    Input::InjectPointer(PointerPhase::Up, play.Center());
    engine.Tick();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
