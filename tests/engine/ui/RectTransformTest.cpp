/*
 * Checks the arithmetic that turns anchors, pivot, position and size into a screen rectangle, for
 * single rectangles, for nested, scaled and turned ones, and for the canvas's own scale. The first
 * three tests set the screen to the reference size, so one canvas unit is one pixel and expected
 * numbers can be worked out by hand. The last varies the screen and the scaling mode and expects a
 * corner rectangle to follow the scale factor. UIBuilder::CreateRect makes the pivot equal to the
 * anchor it is given, and the expected values depend on that.
 */
#include <cmath>

#include "tests/engine/ui/UIFixture.h"

namespace {

// Anchors are fractions of the parent's size, position runs from the anchor point to the pivot,
// and size is added to the span between the anchors. For the horizontal band the anchors span 1080
// x 0, so a size of (-100, 80) gives 980 x 80.
struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    // Expected rectangle in canvas units (the canvas is 1080 x 1920, origin bottom-left).
    Rect expected;
};

TEST_F(UITest, RectanglesFollowAnchorsPivotsAndOffsets) {
    const RectCase cases[] = {
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0, 1080, 1920}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {20, 1790, 200, 100}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-40, 60}, {300, 150}, {740, 60, 300, 150}},
        {"centre, pivot centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -50},
         {200, 200},
         {540, 810, 200, 200}},
        {"centre, pivot at a corner",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 1},
         {0, 0},
         {200, 100},
         {340, 860, 200, 100}},
        {"horizontal band",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-100, 80},
         {50, 920, 980, 80}},
        {"top band pinned by its top edge",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {-40, 120},
         {20, 1790, 1040, 120}},
    };
    Canvas* canvas = MakeCanvas();
    Screen::SetSize(1080, 1920);  // one unit per pixel
    for (const RectCase& c : cases) {
        RectTransform* rt = UIBuilder::CreateRect(c.what, canvas->transform(), {}, {});
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        EXPECT_TRUE(RectNear(rt->ScreenRect(), c.expected)) << c.what;
        // The offsets describe the same corners seen from the anchors.
        Rect anchors = Rect::MinMax(1080 * c.anchorMin.x, 1920 * c.anchorMin.y,
                                    1080 * c.anchorMax.x, 1920 * c.anchorMax.y);
        // In the top-left case the anchors meet at (0, 1920) and the rectangle's upper-left corner
        // is (20, 1890), so OffsetMin().x is 20 and OffsetMax().y is -30.
        EXPECT_NEAR(rt->OffsetMin().x, c.expected.xMin() - anchors.xMin(), 0.01f) << c.what;
        EXPECT_NEAR(rt->OffsetMax().y, c.expected.yMax() - anchors.yMax(), 0.01f) << c.what;
    }
}

TEST_F(UITest, OffsetsMoveOneCornerAndStretchInsets) {
    Canvas* canvas = MakeCanvas();
    Screen::SetSize(1080, 1920);
    RectTransform* rt =
        UIBuilder::CreateRect("Panel", canvas->transform(), {0.5f, 0.5f}, {400, 300}, {10, 20});
    // The panel is centred on (550, 980), so its upper-right corner (750, 1130) lies (210, 170)
    // from the anchor at (540, 960).
    Vector2 max = rt->OffsetMax();
    rt->SetOffsetMin({-300, -200});
    EXPECT_EQ(rt->OffsetMax(), max) << "moving the lower-left corner keeps the upper-right one";
    EXPECT_TRUE(RectNear(rt->ScreenRect(), Rect::MinMax(240, 760, 540 + max.x, 960 + max.y)));
    rt->SetOffsetMax({50, 60});
    EXPECT_TRUE(RectNear(rt->ScreenRect(), Rect::MinMax(240, 760, 590, 1020)));

    // The arguments are insets from left, bottom, right and top. The last two become negative
    // offsets because they point inward from the upper-right anchor; the width is 1080 - 10 - 30 =
    // 1040.
    rt->Stretch(10, 20, 30, 40);
    EXPECT_EQ(rt->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), Vector2(-30, -40));
    EXPECT_TRUE(RectNear(rt->ScreenRect(), {10, 20, 1040, 1860}));
}

TEST_F(UITest, NestedRectanglesComposeParentRectsScalesAndRotations) {
    Canvas* canvas = MakeCanvas();
    Screen::SetSize(1080, 1920);
    RectTransform* panel =
        UIBuilder::CreateRect("Panel", canvas->transform(), {0, 0}, {600, 400}, {100, 200});
    // Right half of the panel, inset by 10 on every side.
    RectTransform* child = UIBuilder::CreateRect("Child", panel->transform(), {}, {});
    child->anchorMin = {0.5f, 0};
    child->anchorMax = {1, 1};
    // The anchors span x 400 to 700, and with a centred pivot the 20 comes off as 10 on each side;
    // a pivot at (0, 0) would take it all from the right and the top.
    child->sizeDelta = {-20, -20};
    child->pivot = {0.5f, 0.5f};
    EXPECT_TRUE(RectNear(child->ScreenRect(), {410, 210, 280, 380}));

    // A plain object between two rectangles passes the outer rectangle through.
    GameObject* holder = GameObject::Create("Holder", &panel->transform());
    RectTransform* inner = UIBuilder::CreateRect("Inner", holder->transform(), {1, 1}, {50, 50});
    EXPECT_TRUE(RectNear(inner->ScreenRect(), {650, 550, 50, 50}));

    // Scale and rotation act about the pivot and carry over to children.
    panel->transform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(RectNear(panel->ScreenRect(), {100, 200, 1200, 800}));
    // The child's corner is (310, 10) from the panel's pivot at (100, 200); doubled, that is (620,
    // 20), hence (720, 220).
    EXPECT_TRUE(RectNear(child->ScreenRect(), {720, 220, 560, 760}));
    panel->transform().SetLocalScale({1, 1, 1});
    panel->pivot = {0.5f, 0.5f};
    panel->anchoredPosition = {400, 400};
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn counter-clockwise about (400, 400): the 600 x 400 panel stands upright.
    EXPECT_TRUE(RectNear(panel->ScreenRect(), {200, 100, 400, 600}, 0.05f));
    // Each point is inside the panel in only one of its two positions: the first when turned, the
    // second when unturned.
    EXPECT_TRUE(panel->ContainsScreenPoint({400, 650}));
    EXPECT_FALSE(panel->ContainsScreenPoint({650, 400}));
}

struct ScaleCase {
    int width, height;
    CanvasMatchMode mode;
    float match;
    float scale;
    Vector2 canvasSize;
};

TEST_F(UITest, CanvasScalesTheReferenceResolutionToTheScreen) {
    using M = CanvasMatchMode;
    // A match of 0 follows the width ratio, 1 the height ratio, and 0.5 their geometric mean,
    // about 1.2317. Expand takes the smaller ratio and does not use match: the 1080 x 2340 row
    // passes 1 and still expects 1.0, not 2340 / 1920.
    const ScaleCase cases[] = {
        {540, 960, M::MatchWidthOrHeight, 0.0f, 0.5f, {1080, 1920}},
        {540, 960, M::MatchWidthOrHeight, 1.0f, 0.5f, {1080, 1920}},
        // A 3:4 tablet: matching the width makes the canvas shorter, the height wider.
        {1536, 2048, M::MatchWidthOrHeight, 0.0f, 1536.0f / 1080.0f, {1080, 1440}},
        {1536, 2048, M::MatchWidthOrHeight, 1.0f, 2048.0f / 1920.0f, {1440, 1920}},
        {1536,
         2048,
         M::MatchWidthOrHeight,
         0.5f,
         std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f),
         {1247.08f, 1662.77f}},
        // Expand keeps the whole reference on screen: wider on a tablet, taller on a long phone.
        {1536, 2048, M::Expand, 0.0f, 2048.0f / 1920.0f, {1440, 1920}},
        {1080, 2340, M::Expand, 1.0f, 1.0f, {1080, 2340}},
        {1536, 2048, M::Shrink, 0.0f, 1536.0f / 1080.0f, {1080, 1440}},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* corner =
        UIBuilder::CreateRect("Corner", canvas->transform(), {1, 1}, {200, 100}, {-20, -20});
    for (const ScaleCase& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->screenMatchMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode "
                                        << static_cast<int>(c.mode) << " match " << c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 0.05f);
        EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 0.05f);
        // A top-right button keeps its margin and size in canvas units, never stretched.
        float s = c.scale;
        // 220 and 120 are the size plus the margin of 20; at scale 0.5 on 540 x 960 the rectangle
        // is 100 x 50 at (430, 900).
        EXPECT_TRUE(RectNear(corner->ScreenRect(),
                             {c.width - 220 * s, c.height - 120 * s, 200 * s, 100 * s}, 0.05f));
    }
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
}

}  // namespace
