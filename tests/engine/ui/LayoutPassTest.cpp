/*
 * Checks when the UI runs a layout pass and that skipping passes never leaves an outdated picture.
 * The fixture builds a small tree in which a row group places three children, and lets it settle.
 * The tests then change something, run a frame, and compare the LayoutsDone counter and a snapshot
 * of the rectangles with those after a pass forced through UpdateLayout. The counter includes
 * forced passes, so the expected numbers depend on the exact order of Frame and UpdateLayout
 * calls.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

// A canvas with a stretched panel holding a row group of three children (one with a size wish
// and a stretched grandchild) and a free element beside the row.
class LayoutPassTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        panel = UIBuilder::CreateStretched("Panel", canvas->transform(), 40);
        row = UIBuilder::CreateRect("Row", panel->transform(), {0.5f, 0.5f}, {800, 200});
        group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
        group->spacing = 10;
        // The group sets the size of its children, so the 50 x 50 they are created with is only a
        // starting value.
        group->childControlWidth = true;
        group->childControlHeight = true;
        group->childForceExpandWidth = true;
        for (int i = 0; i < 3; ++i)
            kids.push_back(UIBuilder::CreateRect("Kid" + std::to_string(i), row->transform(),
                                                 {0.5f, 0.5f}, {50, 50}));
        wish = kids[1]->gameObject().AddComponent<LayoutElement>();
        wish->preferredWidth = 300;
        // Stretched inside the middle child, so its size changes whenever the group gives that
        // child another size.
        inner = UIBuilder::CreateStretched("Inner", kids[1]->transform(), 5);
        // A child of the panel, not of the row: no group places it, and only its own values and
        // the panel decide where it is.
        side = UIBuilder::CreateRect("Side", panel->transform(), {0, 0}, {120, 80}, {70, 50});
        Frame();
        // A pass that raises size events is followed by another one in the next frame. The second
        // frame lets that happen here, so the tests start counting from a settled state.
        Frame();
    }

    // Every element's screen rectangle and the fields the pass writes, in one list.
    std::vector<float> Snapshot() const {
        std::vector<float> out;
        // Gives 7 x 12 numbers, always in the same order, so two snapshots can be compared
        // directly. The pointers are used as they are: a test that destroys one of these elements
        // must put a living one in its place before calling this.
        for (RectTransform* rt : {panel, row, kids[0], kids[1], kids[2], inner, side}) {
            Rect r = rt->ScreenRect();
            out.insert(out.end(),
                       {r.x, r.y, r.width, r.height, rt->anchorMin.x, rt->anchorMin.y,
                        rt->anchorMax.x, rt->anchorMax.y, rt->sizeDelta.x, rt->sizeDelta.y,
                        rt->anchoredPosition.x, rt->anchoredPosition.y});
        }
        return out;
    }

    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> kids;
    LayoutElement* wish = nullptr;
    RectTransform* inner = nullptr;
    RectTransform* side = nullptr;
};

TEST_F(LayoutPassTest, EveryInputOfTheLayoutCausesOnePassThatMatchesAForcedOne) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes run in this order on one tree and build on each other: a hidden child is shown
    // again, and one moved out of the row is moved back. A new entry must alter the state left by
    // those before it, or no pass will follow.
    const std::vector<Change> changes = {
        {"panel anchorMin",
         [&] {
             panel->anchorMin = {0.1f, 0};
         }},
        {"panel anchorMax",
         [&] {
             panel->anchorMax = {1, 0.8f};
         }},
        {"panel offsets",
         [&] {
             panel->SetOffsetMin({80, 90});
         }},
        {"row sizeDelta",
         [&] {
             row->sizeDelta = {700, 260};
         }},
        {"row pivot",
         [&] {
             row->pivot = {0, 1};
         }},
        {"kid pivot (the group places by it)",
         [&] {
             kids[2]->pivot = {1, 0};
         }},
        {"kid moved by hand (the group puts it back)",
         [&] {
             kids[0]->anchoredPosition = {9, 9};
         }},
        {"kid resized by hand (the group sizes it)",
         [&] {
             kids[0]->sizeDelta = {1, 1};
         }},
        {"kid hidden", [&] { kids[0]->gameObject().SetActive(false); }},
        {"kid shown", [&] { kids[0]->gameObject().SetActive(true); }},
        {"sibling order", [&] { kids[2]->transform().SetSiblingIndex(0); }},
        {"kid moved out of the row", [&] { kids[0]->transform().SetParent(&panel->transform()); }},
        {"kid moved back", [&] { kids[0]->transform().SetParent(&row->transform()); }},
        {"new kid",
         [&] {
             UIBuilder::CreateRect("New", row->transform(), {0, 0}, {20, 20});
         }},
        {"group spacing", [&] { group->spacing = 30; }},
        {"group padding", [&] { group->paddingLeft = 25; }},
        {"group alignment", [&] { group->childAlignment = TextAnchor::LowerRight; }},
        {"group width control", [&] { group->childControlWidth = false; }},
        {"group disabled", [&] { group->SetEnabled(false); }},
        {"group enabled", [&] { group->SetEnabled(true); }},
        {"element preferred width", [&] { wish->preferredWidth = 120; }},
        {"element flexible width", [&] { wish->flexibleWidth = 3; }},
        {"element ignores the layout", [&] { wish->ignoreLayout = true; }},
        {"element disabled", [&] { wish->SetEnabled(false); }},
        {"element added",
         [&] { kids[2]->gameObject().AddComponent<LayoutElement>()->minWidth = 90; }},
        {"screen size", [&] { Screen::SetSize(768, 1024); }},
        {"canvas match mode", [&] { canvas->screenMatchMode = CanvasMatchMode::Shrink; }},
        {"canvas reference",
         [&] {
             canvas->referenceResolution = {720, 1280};
         }},
        {"canvas scale mode", [&] { canvas->scaleMode = CanvasScaleMode::ConstantPixelSize; }},
    };
    for (const Change& c : changes) {
        // The counter goes up by one in the frame after the change and by one more in the forced
        // pass. The last frame must add nothing, hence before + 2 at the end.
        uint64_t before = ui->LayoutsDone();
        c.apply();
        Frame();
        EXPECT_EQ(ui->LayoutsDone(), before + 1) << c.what;
        std::vector<float> seen = Snapshot();
        ui->UpdateLayout();
        // The floats are compared exactly. That works because a pass over unchanged input must
        // repeat the same result, including for children moved or resized by hand.
        EXPECT_EQ(Snapshot(), seen) << c.what << ": the frame shows what a forced pass gives";
        Frame();
        EXPECT_EQ(ui->LayoutsDone(), before + 2) << c.what << ": then no pass while unchanged";
    }
}

TEST_F(LayoutPassTest, UnchangedFramesDoNoLayoutAndAForcedPassStillRuns) {
    uint64_t settled = ui->LayoutsDone();
    for (int i = 0; i < 5; ++i) Frame();
    // Rotation, scale, the press feedback and the position of an element no group places are
    // drawn, not laid out.
    kids[1]->transform().SetLocalScale({2, 2, 1});
    kids[1]->SetPressScale(0.9f);
    Rect sideBefore = side->ScreenRect();
    // 30 units are 15 pixels on this screen, so the check for more than 10 below proves that the
    // move is visible although no pass ran.
    side->anchoredPosition += Vector2{30, 0};
    Frame();
    EXPECT_EQ(ui->LayoutsDone(), settled);
    EXPECT_GT(kids[1]->ScreenRect().width, kids[0]->ScreenRect().width * 2.0f);
    EXPECT_GT(side->ScreenRect().x, sideBefore.x + 10.0f);

    // A change made mid-frame is seen at once through a forced pass, as a scroller needs.
    row->sizeDelta = {400, 200};
    // Without this call the new size would take effect only in the pass of the next frame.
    ui->UpdateLayout();
    EXPECT_EQ(ui->LayoutsDone(), settled + 1);
    std::vector<float> forced = Snapshot();
    // Runs on a tree that is already up to date: the counter still rises, but no value may change.
    ui->UpdateLayout();
    EXPECT_EQ(ui->LayoutsDone(), settled + 2) << "forced even when nothing changed";
    EXPECT_EQ(Snapshot(), forced);
    Frame();
    EXPECT_EQ(ui->LayoutsDone(), settled + 2) << "the frame finds the forced pass current";
}

TEST_F(LayoutPassTest, APassThatRaisedSizeEventsIsFollowedByAnother) {
    // A size handler changes an element the pass had placed already: the next frame must see it.
    int raised = 0;
    // The handler holds the local counter by reference, so frames that can raise the event must
    // run inside this test.
    inner->onDimensionsChanged.Subscribe([&] {
        ++raised;
        side->sizeDelta = {200, 90};
    });
    uint64_t before = ui->LayoutsDone();
    // The wish changes the width of the middle child, and with it that of the stretched element
    // inside, which raises the event.
    wish->preferredWidth = 200;
    Frame();
    EXPECT_EQ(raised, 1);
    // The handler resized the side element during this pass, and that does not start a second pass
    // in the same frame.
    EXPECT_EQ(ui->LayoutsDone(), before + 1);
    Frame();
    EXPECT_EQ(ui->LayoutsDone(), before + 2);
    Frame();
    // The second pass leaves the inner element at its size, so no event is raised and the passes
    // stop. If each pass raised the event again, layout would run in every frame.
    EXPECT_EQ(ui->LayoutsDone(), before + 2);
    EXPECT_EQ(raised, 1);
}

TEST_F(LayoutPassTest, ADestroyedElementAndItsReplacementAreLaidOut) {
    Object::Destroy(&kids[2]->gameObject());
    uint64_t before = ui->LayoutsDone();
    Frame();  // destroyed at the end of this frame
    Frame();
    // Only a lower bound, as the destruction takes effect at the end of the first frame and the
    // exact number of passes over both frames is not what matters here.
    EXPECT_GE(ui->LayoutsDone(), before + 1);
    uint64_t after = ui->LayoutsDone();
    // The new element takes the slot of the destroyed one, because Snapshot reads kids[2] and
    // would otherwise use a dead pointer.
    kids[2] = UIBuilder::CreateRect("Again", row->transform(), {0.5f, 0.5f}, {50, 50});
    Frame();
    // Creating the replacement is a single change, so exactly one pass must follow, and the forced
    // pass below must agree with it.
    EXPECT_EQ(ui->LayoutsDone(), after + 1);
    std::vector<float> seen = Snapshot();
    ui->UpdateLayout();
    EXPECT_EQ(Snapshot(), seen);
}

}  // namespace
