/*
 * Tests where presses, drags and releases go when a button lies over a full-screen touch surface.
 * The fixture's subscribers append a line to log for each event they hear, so a test feeds in
 * pointer positions and compares the log, order included. Positions are in pixels, while sizes are
 * in canvas units, two to the pixel on the fixture's screen. The overlap test asks the event
 * system for the hit object directly.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

// A screen like the game's: an input canvas with a full-screen touch surface under a main
// canvas with one button in the middle (200 x 100 pixels around (270, 480)).
class PointerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Sorted below the main canvas (0 against 1), so the surface gets a press only where
        // nothing on the main canvas takes it.
        inputCanvas = MakeCanvas("Input", 0);
        surface = UIBuilder::CreateTouchSurface("Touch", inputCanvas->transform())
                      ->gameObject()
                      .AddComponent<EventTrigger>();
        // The returned handler outlives SetUp and keeps the bare pointer. That works because
        // string literals last as long as the program; a temporary string's buffer would not.
        auto note = [this](const char* what) {
            return [this, what](const PointerEventData&) {
                log.push_back(std::string("surface.") + what);
            };
        };
        surface->onPointerDown.Subscribe(note("down"));
        surface->onPointerUp.Subscribe(note("up"));
        surface->onPointerClick.Subscribe(note("click"));
        surface->onBeginDrag.Subscribe(note("beginDrag"));
        surface->onDrag.Subscribe(note("drag"));
        surface->onEndDrag.Subscribe(note("endDrag"));
        mainCanvas = MakeCanvas("Main", 1);
        // Sits on the canvas object, the button's parent, so its flags reach the button without
        // changing the button itself.
        group = mainCanvas->gameObject().AddComponent<CanvasGroup>();
        button = UIBuilder::CreateButton("Play", mainCanvas->transform(), "PLAY", {0.5f, 0.5f},
                                         {400, 200});
        button->onClick.Subscribe([this] { log.push_back("button.click"); });
    }

    std::vector<std::string> log;
    Canvas* inputCanvas = nullptr;
    Canvas* mainCanvas = nullptr;
    CanvasGroup* group = nullptr;
    EventTrigger* surface = nullptr;
    Button* button = nullptr;
    // In pixels: the button covers x 170 to 370 and y 430 to 530, so the second point lies 170 px
    // above its top edge.
    const Vector2 kOnButton{270, 480};
    const Vector2 kBesideButton{270, 700};
};

using Lines = std::vector<std::string>;

TEST_F(PointerTest, ClickNeedsReleaseOverTheSameButtonWithoutDrag) {
    Tap(kOnButton);
    EXPECT_EQ(log, Lines{"button.click"})
        << "the button takes the touch; the surface under it gets nothing";

    log.clear();
    Down(kOnButton);
    EXPECT_TRUE(button->IsPressed());
    Up(kBesideButton);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(log.empty()) << "released elsewhere";

    log.clear();
    Down(kOnButton);
    MoveTo(kOnButton + Vector2(40, 0));  // past the 10 px threshold, still over the button
    // Back at the point of the press the distance is 0 again, but a press that has once become a
    // drag stays one.
    Up(kOnButton);
    EXPECT_TRUE(log.empty()) << "a press that dragged is no click";

    log.clear();
    Down(kOnButton);
    MoveTo(kOnButton + Vector2(6, 0));  // jitter under the threshold
    Up(kOnButton + Vector2(6, 0));
    EXPECT_EQ(log, Lines{"button.click"});

    log.clear();
    Down(kBesideButton);
    // No move is sent: the release itself is 220 px from the press, past the threshold, so it
    // begins the drag and drags before it ends it.
    Up(kOnButton);
    EXPECT_EQ(log, (Lines{"surface.down", "surface.beginDrag", "surface.drag", "surface.up",
                          "surface.endDrag"}))
        << "a press from elsewhere does not click the button";
}

TEST_F(PointerTest, TouchSurfaceTakesTapsAndDragsNothingElseTakes) {
    Tap(kBesideButton);
    EXPECT_EQ(log, (Lines{"surface.down", "surface.up", "surface.click"}));

    log.clear();
    Down(kBesideButton);
    MoveTo(kBesideButton + Vector2(0, 5));   // under the threshold: no drag yet
    MoveTo(kBesideButton + Vector2(0, 30));  // begins and drags
    MoveTo(kBesideButton + Vector2(0, 60));
    Up(kBesideButton + Vector2(0, 60));
    EXPECT_EQ(log, (Lines{"surface.down", "surface.beginDrag", "surface.drag", "surface.drag",
                          "surface.up", "surface.endDrag"}));
}

TEST_F(PointerTest, DragThresholdScalesWithDensity) {
    Screen::SetDpi(320.0f);  // two pixels per dp: the threshold is 20 px
    EXPECT_FLOAT_EQ(ui->DragThresholdPixels(), 20.0f);
    Down(kBesideButton);
    MoveTo(kBesideButton + Vector2(15, 0));
    EXPECT_EQ(log, Lines{"surface.down"});
    MoveTo(kBesideButton + Vector2(25, 0));
    EXPECT_EQ(log, (Lines{"surface.down", "surface.beginDrag", "surface.drag"}));
}

TEST_F(PointerTest, GroupsAndCanvasesDecideWhoGetsThePointer) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        Lines expected;
    };
    // The setups read the fixture's pointers when they run, not when this table is built, so they
    // act on the screen the loop has just made.
    const std::vector<Case> cases = {
        {"non-interactable button absorbs the tap", [this] { button->interactable = false; }, {}},
        {"non-interactable group above the button", [this] { group->interactable = false; }, {}},
        {"group that lets pointers through",
         [this] { group->blocksRaycasts = false; },
         {"surface.down", "surface.up", "surface.click"}},
        {"disabled main canvas",
         [this] { mainCanvas->SetEnabled(false); },
         {"surface.down", "surface.up", "surface.click"}},
        {"inactive button",
         [this] { button->gameObject().SetActive(false); },
         {"surface.down", "surface.up", "surface.click"}},
        {"a blocker canvas above everything",
         [this] {
             // Its touch surface has no subscriber, so an empty log shows that it swallowed the
             // tap instead of passing it down.
             Canvas* blocker = MakeCanvas("Blocker", 999999);
             UIBuilder::CreateTouchSurface("Block", blocker->transform());
         },
         {}},
        {"the touch surface's canvas sorted above the main one",
         [this] { inputCanvas->sortingOrder = 5; },
         {"surface.down", "surface.up", "surface.click"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh screen.
        TearDown();
        // log belongs to the fixture and SetUp does not empty it, so lines of the previous case
        // would carry over.
        log.clear();
        SetUp();
        c.setup();
        Tap(kOnButton);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(PointerTest, LaterSiblingsAndIgnoredTargetsDecideOverlaps) {
    // 100 units square is 50 pixels, from 245 to 295 across, so it covers the middle of the button
    // but not the point 60 px to the right tested below.
    Image* cover = UIBuilder::CreateImage("Cover", mainCanvas->transform(), "", Color::Clear(),
                                          {0.5f, 0.5f}, {100, 100});
    EXPECT_EQ(ui->Raycast(kOnButton), &cover->gameObject()) << "drawn later, on top";
    cover->raycastTarget = false;
    EXPECT_EQ(ui->Raycast(kOnButton), &button->gameObject());
    // The label inside the button is no target: its hits go to the button.
    EXPECT_EQ(ui->Raycast(kOnButton + Vector2(60, 10)), &button->gameObject());
    EXPECT_EQ(ui->Raycast(kBesideButton), &surface->gameObject());
}

}  // namespace
