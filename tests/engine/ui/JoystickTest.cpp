/*
 * Checks how a joystick turns touches into an input vector, a handle position and events. The
 * fixture lays a touch surface under the joystick and lets both write into one log, which shows
 * the order of events and whether a touch got through to the surface. Touches are given in pixels,
 * the handle is read in canvas units, and the input has a length of at most 1. Input and handle
 * stay put after a release, so tests that reuse the stick call Reset.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

// A 300-unit joystick in the middle of the canvas: on the 540 x 960 screen its centre is the
// pixel (270, 480) and half its size is 75 pixels.
class JoystickTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        // Created before the joystick, so it lies beneath it and gets a touch only if the joystick
        // lets it through.
        surface = UIBuilder::CreateTouchSurface("Touch", canvas->transform())
                      ->gameObject()
                      .AddComponent<EventTrigger>();
        surface->onPointerDown.Subscribe(
            [this](const PointerEventData&) { log.push_back("surface"); });
        joystick = UIBuilder::CreateJoystick("Joystick", canvas->transform(), {0.5f, 0.5f}, 300);
        joystick->onTap.Subscribe([this] { log.push_back("tap"); });
        joystick->onDrag.Subscribe([this] { log.push_back("drag"); });
        joystick->onRelease.Subscribe([this] { log.push_back("release"); });
        Frame();  // Start runs
    }

    Vector2 Handle() const { return joystick->handle->anchoredPosition; }

    Canvas* canvas = nullptr;
    EventTrigger* surface = nullptr;
    Joystick* joystick = nullptr;
    std::vector<std::string> log;
    const Vector2 kCentre{270, 480};
};

using Lines = std::vector<std::string>;

// One drag with its settings and results. The offset is in pixels from the centre, input is the
// expected vector before snapping, and horizontal is the axis value after snapping.
struct DragCase {
    const char* what;
    AxisOptions axis;
    float deadZone;
    float handleRange;
    bool snapX;
    Vector2 offsetPx;
    Vector2 input;
    float horizontal;
};

TEST_F(JoystickTest, DragHandlingFollowsTheDeadZoneAxesSnappingAndRange) {
    // The input is the offset divided by the 75 pixel half size: 37.5 gives 0.5, and (75, 75)
    // gives (1, 1), which is cut to length 1 as 0.70711 each. With a dead zone of 0.2, an offset
    // of 7.5 gives 0.1 and reads 0, while 22.5 gives 0.3 and is not rescaled. Snapping changes
    // only Horizontal: (60, 15) keeps the input (0.8, 0.2) but reads 1.
    const DragCase cases[] = {
        {"half way right", AxisOptions::Both, 0, 1, false, {37.5f, 0}, {0.5f, 0}, 0.5f},
        {"beyond the rim is limited to length 1",
         AxisOptions::Both,
         0,
         1,
         false,
         {150, 0},
         {1, 0},
         1},
        {"diagonal beyond the rim",
         AxisOptions::Both,
         0,
         1,
         false,
         {75, 75},
         {0.70711f, 0.70711f},
         0.70711f},
        {"inside the dead zone", AxisOptions::Both, 0.2f, 1, false, {7.5f, 0}, {0, 0}, 0},
        {"outside the dead zone keeps its length",
         AxisOptions::Both,
         0.2f,
         1,
         false,
         {22.5f, 0},
         {0.3f, 0},
         0.3f},
        {"horizontal axis drops y",
         AxisOptions::Horizontal,
         0,
         1,
         false,
         {30, 60},
         {0.4f, 0},
         0.4f},
        {"vertical axis drops x", AxisOptions::Vertical, 0, 1, false, {30, 60}, {0, 0.8f}, 0},
        {"half handle range", AxisOptions::Both, 0, 0.5f, false, {75, 0}, {1, 0}, 1},
        {"snap: mostly up reads 0", AxisOptions::Both, 0, 1, true, {15, 60}, {0.2f, 0.8f}, 0},
        {"snap: mostly right reads 1", AxisOptions::Both, 0, 1, true, {60, 15}, {0.8f, 0.2f}, 1},
        {"snap: mostly left reads -1", AxisOptions::Both, 0, 1, true, {-60, 15}, {-0.8f, 0.2f}, -1},
        {"snap: mostly down reads 0", AxisOptions::Both, 0, 1, true, {15, -60}, {0.2f, -0.8f}, 0},
        {"snap on one axis takes the sign",
         AxisOptions::Horizontal,
         0,
         1,
         true,
         {3, 0},
         {0.04f, 0},
         1},
    };
    for (const DragCase& c : cases) {
        joystick->axisOptions = c.axis;
        joystick->deadZone = c.deadZone;
        joystick->handleRange = c.handleRange;
        joystick->snapX = c.snapX;
        // The settings are in place before the press, because the press itself already moves the
        // handle.
        Down(kCentre);
        MoveTo(kCentre + c.offsetPx);
        EXPECT_NEAR(joystick->Input().x, c.input.x, 1e-4f) << c.what;
        EXPECT_NEAR(joystick->Input().y, c.input.y, 1e-4f) << c.what;
        EXPECT_NEAR(joystick->Horizontal(), c.horizontal, 1e-4f) << c.what;
        // The handle sits at input x half size (150 units) x handle range.
        EXPECT_NEAR(Handle().x, c.input.x * 150 * c.handleRange, 1e-2f) << c.what;
        EXPECT_NEAR(Handle().y, c.input.y * 150 * c.handleRange, 1e-2f) << c.what;
        Up(kCentre + c.offsetPx);
        // The release leaves the input as it was, so it is cleared here before the next case.
        joystick->Reset();
    }
    // The log is shared by all cases, so one check at the end covers every press made above.
    EXPECT_EQ(std::count(log.begin(), log.end(), "surface"), 0)
        << "touches on the joystick stay on it";
}

TEST_F(JoystickTest, PressDragsThenTapsAndReleaseKeepsTheInput) {
    // 60 of 75 pixels give 0.8. The press counts as a drag, so the tap handler can already read
    // the new input.
    Down(kCentre + Vector2(60, 0));
    EXPECT_EQ(log, (Lines{"drag", "tap"})) << "the press places the handle first";
    EXPECT_NEAR(joystick->Horizontal(), 0.8f, 1e-4f);
    MoveTo(kCentre + Vector2(-4, 0));  // moves follow at once: no drag threshold for the stick
    EXPECT_EQ(log.back(), "drag");
    EXPECT_NEAR(joystick->Horizontal(), -4.0f / 75.0f, 1e-4f);
    // -200 pixels would be about -2.67 and is limited to -1, which puts the handle at -150 units.
    MoveTo(kCentre + Vector2(-200, 0));
    // Clears the drags so far; the release at the same place must then add its own event and no
    // further drag.
    log.clear();
    Up(kCentre + Vector2(-200, 0));
    EXPECT_EQ(log, Lines{"release"});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), -1.0f)
        << "input and handle stay where the stick was left";
    EXPECT_NEAR(Handle().x, -150.0f, 1e-3f);

    // Setting the input from code moves the handle as well: 0.5 x 150 units is 75.
    joystick->SetInput(0.5f);
    EXPECT_FLOAT_EQ(joystick->Input().x, 0.5f);
    EXPECT_NEAR(Handle().x, 75.0f, 1e-3f);
    joystick->Reset();
    EXPECT_EQ(joystick->Input(), Vector2());
    EXPECT_EQ(Handle(), Vector2());
}

TEST_F(JoystickTest, StartCleansSettingsAndChecksForACanvas) {
    Joystick* other = UIBuilder::CreateJoystick("Second", canvas->transform(), {0.5f, 0.5f}, 200);
    // The bad values are set before the first frame of this joystick, as Start is what corrects
    // them. It drops the sign, so -2 becomes 2 and -0.3 becomes 0.3, and it puts the handle back
    // in the middle.
    other->handleRange = -2.0f;
    other->deadZone = -0.3f;
    other->handle->anchoredPosition = {40, 40};
    Frame();
    EXPECT_FLOAT_EQ(other->handleRange, 2.0f);
    EXPECT_FLOAT_EQ(other->deadZone, 0.3f);
    EXPECT_EQ(other->handle->anchoredPosition, Vector2());

    // The capture must exist before the frame, since the message is logged when Start runs.
    LogCapture capture;
    // This object has no parent, so there is no canvas above it to be found.
    GameObject* loose = GameObject::Create("Loose");
    loose->AddComponent<RectTransform>();
    loose->AddComponent<Joystick>();
    Frame();
    EXPECT_EQ(capture.Count("The Joystick is not placed inside a canvas"), 1);
}

}  // namespace
