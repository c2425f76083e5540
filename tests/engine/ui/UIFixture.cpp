/*
 * Builds and drops the headless engine around each test and turns pointer steps into frames. Down,
 * MoveTo and Up inject one event and run a frame at once, so the caller sees its effect on return;
 * Tap and Drag are made of them. ui belongs to the engine and is of use only until TearDown.
 */
#include "tests/engine/ui/UIFixture.h"

#include <cmath>
#include <sstream>

void UITest::SetUp() {
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    engine = std::make_unique<Engine>(cfg);
    Screen::SetSize(540, 960);
    Screen::SetDpi(160.0f);
    ui = &engine->Module<UIEventSystem>();
}

void UITest::TearDown() {
    engine.reset();
}

Canvas* UITest::MakeCanvas(const std::string& name, int sortingOrder) {
    return UIBuilder::CreateCanvas(name, sortingOrder);
}

void UITest::Frame() {
    engine->Tick();
}

void UITest::Tap(Vector2 pixel) {
    Down(pixel);
    Up(pixel);
}

void UITest::Drag(Vector2 from, Vector2 to, int steps) {
    Down(from);
    // The cast keeps i / steps from being an integer division. With 4 steps the moves land at
    // 0.25, 0.5, 0.75 and 1, the last already at the end point.
    for (int i = 1; i <= steps; ++i) MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    Up(to);
}

void UITest::Down(Vector2 pixel, int id) {
    ui->Inject(PointerPhase::Down, pixel, id);
    Frame();
}

void UITest::MoveTo(Vector2 pixel, int id) {
    ui->Inject(PointerPhase::Move, pixel, id);
    Frame();
}

void UITest::Up(Vector2 pixel, int id) {
    ui->Inject(PointerPhase::Up, pixel, id);
    Frame();
}

::testing::AssertionResult RectNear(const Rect& a, const Rect& e, float tol) {
    if (std::fabs(a.x - e.x) <= tol && std::fabs(a.y - e.y) <= tol &&
        std::fabs(a.width - e.width) <= tol && std::fabs(a.height - e.height) <= tol)
        return ::testing::AssertionSuccess();
    std::ostringstream os;
    os << "got (" << a.x << ", " << a.y << ", " << a.width << " x " << a.height << "), expected ("
       << e.x << ", " << e.y << ", " << e.width << " x " << e.height << ")";
    return ::testing::AssertionFailure() << os.str();
}
