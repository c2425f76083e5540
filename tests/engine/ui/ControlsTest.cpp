/*
 * Drives a slider, a horizontal layout group and a pager with simulated pointer input and frames,
 * and compares the outcome with rectangles and values worked out by hand. At the fixture's own
 * screen size a canvas unit is half a pixel and the screen centre lies at x 270, which the pixel
 * positions below rely on. The pager tests share a fixture that builds three pages and records
 * page changes in a list, so a missing or an extra notification shows up as well as a wrong page.
 */
#include <vector>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

TEST_F(UITest, SliderShowsItsValueAsAFillAndFollowsDragsWhenInteractable) {
    Canvas* canvas = MakeCanvas();
    // 800 x 80 units centred: on screen the track runs from x 70 to 470 (inset 11 units each side).
    Slider* slider = UIBuilder::CreateGauge("Gauge", canvas->transform(), Color::Green(),
                                            {0.5f, 0.5f}, {800, 80});
    std::vector<float> changes;
    slider->onValueChanged.Subscribe([&changes](float v) { changes.push_back(v); });
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    // 3 is clamped to 1 before it is compared with the old value, so the SetValue(1) below is no
    // change and adds no entry.
    slider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "clamped to the range";
    slider->SetValue(1.0f);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f})) << "no change, no notification";

    // Taken from the fill's parent, so the pointer positions follow the inset of the track.
    Rect track = slider->fillRect->ParentRect()->ScreenRect();
    Vector2 quarter{track.x + track.width * 0.25f, track.Center().y};
    Tap(quarter);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "a gauge is not interactable";

    slider->interactable = true;
    // The pointer finds the slider through its image, so the image has to take raycasts too.
    slider->gameObject().GetComponent<Image>()->raycastTarget = true;
    Down(quarter);
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    // The slider is 40 pixels high, so 30 above its centre is outside it; a drag that began on the
    // track goes on by x alone.
    MoveTo({track.x + track.width * 0.6f, track.Center().y + 30});
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-3f)
        << "dragging moves the value at once, off the track too";
    Up({track.xMax() + 50, track.Center().y});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // 3.4 rounds to 3, which is 0.3 of the range 0 to 10.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    EXPECT_NEAR(slider->NormalizedValue(), 0.3f, 1e-6f);
    slider->value = 8;  // written directly, as a tween does: shown on the next frame
    Frame();
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.8f, 1e-6f);
}

// The rectangles follow from the padding. For "middle centre" the inner width is 600 - 20 - 40 =
// 540 and the row takes 3 * 100 + 2 * 10 = 320; half of the spare 220 puts the first child at x 20
// + 110 = 130. Upwards, (160 - 50) / 2 + 30 = 85.
struct LayoutCase {
    const char* what;
    TextAnchor alignment;
    bool controlWidth, expandWidth, controlHeight, expandHeight;
    // Expected child rectangles relative to the group's bottom-left corner.
    std::vector<Rect> children;
};

// When the group controls and expands widths, 540 less two gaps leaves 520. The wishes are 0, 200
// and 0, so the spare 320 is split in three: 106.67, 306.67 and 106.67. Without expansion a child
// with no wish gets size 0 but still has its spacing, which puts the third child at 30 + 200 + 10
// = 240.
TEST_F(UITest, HorizontalLayoutPlacesChildrenByPaddingSpacingAlignmentAndSizeFlags) {
    // A 600 x 200 group with padding 20 left, 40 right, 10 top, 30 bottom and spacing 10;
    // three children of 100 x 50 (the middle one wishes to be 200 wide when controlled).
    const LayoutCase cases[] = {
        {"upper left",
         TextAnchor::UpperLeft,
         false,
         false,
         false,
         false,
         {{20, 140, 100, 50}, {130, 140, 100, 50}, {240, 140, 100, 50}}},
        {"middle centre",
         TextAnchor::MiddleCenter,
         false,
         false,
         false,
         false,
         {{130, 85, 100, 50}, {240, 85, 100, 50}, {350, 85, 100, 50}}},
        {"lower right",
         TextAnchor::LowerRight,
         false,
         false,
         false,
         false,
         {{240, 30, 100, 50}, {350, 30, 100, 50}, {460, 30, 100, 50}}},
        {"controlled sizes share the width by flexibility",
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         true,
         {{20, 30, 106.67f, 160}, {136.67f, 30, 306.67f, 160}, {453.33f, 30, 106.67f, 160}}},
        {"controlled without expansion take their wishes",
         TextAnchor::UpperLeft,
         true,
         false,
         true,
         false,
         {{20, 190, 0, 0}, {30, 150, 200, 40}, {240, 190, 0, 0}}},
    };
    Canvas* canvas = MakeCanvas();
    // At this size a unit is one pixel. The group's lower-left corner is on the screen origin, so
    // screen rectangles can be compared with the group's own coordinates.
    Screen::SetSize(1080, 1920);
    RectTransform* group = UIBuilder::CreateRect("Row", canvas->transform(), {0, 0}, {600, 200});
    auto* row = group->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->paddingLeft = 20;
    row->paddingRight = 40;
    row->paddingTop = 10;
    row->paddingBottom = 30;
    row->spacing = 10;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i)
        kids.push_back(UIBuilder::CreateRect("Child", group->transform(), {0.5f, 0.5f}, {100, 50}));
    auto* wish = kids[1]->gameObject().AddComponent<LayoutElement>();
    wish->preferredWidth = 200;
    wish->preferredHeight = 40;
    // A child that ignores the layout and an inactive one take no slot.
    RectTransform* free =
        UIBuilder::CreateRect("Free", group->transform(), {0, 0}, {10, 10}, {5, 5});
    free->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    UIBuilder::CreateRect("Hidden", group->transform(), {0, 0}, {77, 77})
        ->gameObject()
        .SetActive(false);
    for (const LayoutCase& c : cases) {
        row->childAlignment = c.alignment;
        row->childControlWidth = c.controlWidth;
        row->childForceExpandWidth = c.expandWidth;
        row->childControlHeight = c.controlHeight;
        row->childForceExpandHeight = c.expandHeight;
        // Rows that control sizes overwrite these, so they are set again and the order of the rows
        // does not matter.
        for (RectTransform* k : kids) k->sizeDelta = {100, 50};
        row->Apply();
        // The expected thirds are rounded to two decimals, hence the tolerance.
        for (size_t i = 0; i < kids.size(); ++i)
            EXPECT_TRUE(RectNear(kids[i]->ScreenRect(), c.children[i], 0.02f))
                << c.what << ", child " << i;
        EXPECT_TRUE(RectNear(free->ScreenRect(), {5, 5, 10, 10})) << c.what;
    }
}

// A pager of three 500-unit pages 40 apart in a 500 x 300 viewport (250 x 150 pixels around
// the screen centre).
class PagerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Canvas* canvas = MakeCanvas();
        pager = UIBuilder::CreateScrollSnap("Pager", canvas->transform(), {0.5f, 0.5f}, {500, 300},
                                            {}, 40);
        for (int i = 0; i < 3; ++i) pages.push_back(AddPage("Page " + std::to_string(i)));
        // One step is a page and its gap, 540 units, given as a share of the viewport: 1.08.
        pager->pageStep = 40.0f / 500.0f + 1.0f;
        // Subscribed after the pages are in, so the list starts with the changes a test causes.
        pager->onPageChange.Subscribe([this](int p) { changes.push_back(p); });
        Frame();
    }
    GameObject* AddPage(const std::string& name) {
        // An image needs a parent to be created under; AddChild then moves it out of that loose
        // object and into the pager as the last page.
        Image* page =
            UIBuilder::CreateImage(name, *GameObject::Create("Loose")->GetComponent<Transform>(),
                                   "", Color::White(), {0, 0.5f}, {500, 300});
        pager->AddChild(&page->gameObject());
        return &page->gameObject();
    }
    // The page's centre x on screen in pixels.
    float CentreOf(GameObject* page) {
        return page->GetComponent<RectTransform>()->ScreenRect().Center().x;
    }
    void Settle() {
        // The limit of 120 frames makes a pager that keeps moving fail the checks that follow
        // instead of hanging the test.
        for (int i = 0; i < 120 && pager->IsMoving(); ++i) Frame();
    }

    ScrollSnap* pager = nullptr;
    // In the order of creation, which stops matching the pager's indices once a test inserts or
    // removes pages.
    std::vector<GameObject*> pages;
    std::vector<int> changes;
};

TEST_F(PagerTest, GoToScreenSlidesThePageIntoTheViewport) {
    EXPECT_EQ(pager->CurrentPage(), 0);
    EXPECT_NEAR(CentreOf(pages[0]), 270.0f, 0.01f);
    EXPECT_FLOAT_EQ(pager->PageDistance(), 540.0f);
    // The page number and the notification change at once; only the content needs frames to slide.
    pager->GoToScreen(2);
    EXPECT_EQ(changes, std::vector<int>{2});
    Frame();
    EXPECT_TRUE(pager->IsMoving());
    Settle();
    EXPECT_NEAR(CentreOf(pages[2]), 270.0f, 0.3f);
    // Two steps of 540 units to the left.
    EXPECT_NEAR(pager->content->anchoredPosition.x, -1080.0f, 0.5f);
    pager->NextScreen();
    EXPECT_EQ(pager->CurrentPage(), 2) << "clamped at the last page";
    // The second argument jumps there without a slide, so the position holds before a frame has
    // run.
    pager->GoToScreen(0, true);
    EXPECT_NEAR(CentreOf(pages[0]), 270.0f, 0.01f);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

TEST_F(PagerTest, SwipesPastTheThresholdTurnOnePageShortOnesSettleBack) {
    // 150 pixels is 300 canvas units, past the 100-unit threshold.
    Drag({350, 480}, {200, 480});
    // The page turns on release, one page for a swipe of 300 units although a page step is 540.
    EXPECT_EQ(pager->CurrentPage(), 1);
    Settle();
    EXPECT_NEAR(CentreOf(pages[1]), 270.0f, 0.3f);
    Drag({200, 480}, {230, 480});  // 60 units: back to where it was
    EXPECT_EQ(pager->CurrentPage(), 1);
    Settle();
    EXPECT_NEAR(CentreOf(pages[1]), 270.0f, 0.3f);
    Drag({200, 480}, {350, 480});
    EXPECT_EQ(pager->CurrentPage(), 0);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

TEST_F(PagerTest, PagesAreAddedAndRemovedByIndex) {
    GameObject* first = AddPage("First");
    // The new page is the fourth child; page indices follow the sibling order, so moving it to the
    // front makes it page 0.
    pager->content->transform().GetChild(3)->SetSiblingIndex(0);
    EXPECT_EQ(pager->Page(0), first);
    GameObject* front = GameObject::Create("Front");
    front->AddComponent<RectTransform>()->sizeDelta = {500, 300};
    pager->AddChild(1, front);
    EXPECT_EQ(pager->PageCount(), 5);
    EXPECT_EQ(pager->Page(1), front);
    EXPECT_EQ(pager->Page(2), pages[0]);
    // The order was First, Front and the three first pages. Removing hands the page back without a
    // parent, and the others move down by one.
    GameObject* removed = pager->RemoveChild(0);
    EXPECT_EQ(removed, first);
    EXPECT_EQ(removed->transform().Parent(), nullptr);
    EXPECT_EQ(pager->PageCount(), 4);
    EXPECT_EQ(pager->RemoveChild(9), nullptr);
    // Page 3 is now pages[2]. The frame after the jump lets the layout close the gap left by the
    // removed page.
    pager->GoToScreen(3, true);
    Frame();
    EXPECT_NEAR(CentreOf(pages[2]), 270.0f, 0.01f) << "the layout placed the pages again";
}

}  // namespace
