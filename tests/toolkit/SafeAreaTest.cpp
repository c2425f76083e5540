/*
 * Checks how SafeArea fits a rectangle to the usable part of the screen, less the height of an ad
 * banner. Areas hang under a parent of 500 x 1000 units on a screen of 1000 x 2000 pixels, so one
 * pixel is half a unit. A change of banner height or parent size marks areas for a refit, which
 * shows after the next tick and raises the change event counted by the fixture.
 */
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/menus/SafeArea.h"

namespace {

using PellmarkTools::Menus::Utils::SafeArea;

class SafeAreaTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // A 1000 x 2000 screen under a full-screen parent of 500 x 1000 units.
        Screen::SetSize(1000, 2000);
        GameObject* parent = GameObject::Create("Panel");
        parentRect = parent->AddComponent<RectTransform>();
        parentRect->sizeDelta = {500.0f, 1000.0f};
        SafeArea::OnSafeAreaChanged().Add([this] { ++changes; });
    }

    SafeArea* MakeArea(const char* name, bool active = true) {
        GameObject* go = GameObject::Create(name, &parentRect->transform());
        // Deactivated before SafeArea is added, so the area is never enabled at the old banner
        // height.
        if (!active) go->SetActive(false);
        auto* rect = go->AddComponent<RectTransform>();
        rect->Stretch();
        return go->AddComponent<SafeArea>();
    }

    static RectTransform& RectOf(SafeArea* area) {
        return *area->gameObject().GetComponent<RectTransform>();
    }

    RectTransform* parentRect = nullptr;
    int changes = 0;
};

TEST_F(SafeAreaTest, RelativeAreaTakesTheBannerOffTheBottomAndScalesIntoTheSize) {
    struct Case {
        Rect safe;
        float banner;
        Rect expected;
    };
    // In the third case the banner adds to the notch: y is 60 + 100 = 160 pixels, or 80 units, and
    // the height is 1860 - 100 = 1760 pixels, or 880 units.
    const Case cases[] = {
        {{0, 0, 1000, 2000}, 0, {0, 0, 500, 1000}},
        {{0, 0, 1000, 2000}, 100, {0, 50, 500, 950}},
        {{0, 60, 1000, 1860}, 100, {0, 80, 500, 880}},
        {{40, 0, 920, 2000}, 0, {20, 0, 460, 1000}},
    };
    for (const Case& c : cases) {
        Rect r = SafeArea::RelativeSafeArea(c.safe, {1000, 2000}, c.banner, {500, 1000});
        EXPECT_EQ(r, c.expected) << r.x << " " << r.y << " " << r.width << " " << r.height;
    }
}

TEST_F(SafeAreaTest, WithoutNotchOrBannerTheAreaIsTheParentsRectangle) {
    SafeArea* area = MakeArea("Area");
    // An arbitrary offset, so that zeros afterwards prove the fit wrote them.
    RectOf(area).SetOffsetMin({7, 9});
    engine->Tick();
    EXPECT_EQ(RectOf(area).OffsetMin(), (Vector2{0, 0}));
    EXPECT_EQ(RectOf(area).OffsetMax(), (Vector2{0, 0}));
    EXPECT_EQ(RectOf(area).Size(), (Vector2{500, 1000}));
    EXPECT_EQ(changes, 1);

    // The layout pass reports the new size of a resized parent: the area refits to it.
    SafeArea::AdsHeightChanged(100);
    engine->Tick();
    RectOf(area).NoteSize(RectOf(area).Size());
    parentRect->sizeDelta = {600, 1200};
    RectOf(area).NoteSize(RectOf(area).Size());
    engine->Tick();
    // The banner scales with the parent: 100 * 1200 / 2000 = 60 units, which leaves 1200 - 60 =
    // 1140 of height.
    EXPECT_FLOAT_EQ(RectOf(area).OffsetMin().y, 60.0f);
    EXPECT_EQ(RectOf(area).Size(), (Vector2{600, 1140}));
    // Its own refit does not call for another one.
    RectOf(area).NoteSize(RectOf(area).Size());
    engine->RunFrames(2);
    // The first fit, the banner and the resize make three; the last size report adds none, which
    // rules out an endless chain of refits.
    EXPECT_EQ(changes, 3);
}

TEST_F(SafeAreaTest, ABannerRefitsEveryEnabledAreaOnceAtTheEndOfTheFrame) {
    SafeArea* a = MakeArea("A");
    SafeArea* b = MakeArea("B");
    SafeArea* off = MakeArea("Off", false);
    engine->Tick();
    changes = 0;

    SafeArea::AdsHeightChanged(100);
    // The banner call itself moves nothing yet; the refit waits for the frame.
    EXPECT_EQ(RectOf(a).OffsetMin().y, 0.0f);
    engine->RunFrames(3);
    for (SafeArea* area : {a, b}) {
        EXPECT_FLOAT_EQ(RectOf(area).OffsetMin().y, 50.0f);
        EXPECT_FLOAT_EQ(RectOf(area).Size().y, 950.0f);
        EXPECT_FLOAT_EQ(RectOf(area).Size().x, 500.0f);
    }
    // One change for each of the two enabled areas, although three frames ran.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(RectOf(off).OffsetMin().y, 0.0f);

    // Enabled later, it fits itself with the stored height.
    off->gameObject().SetActive(true);
    engine->Tick();
    EXPECT_FLOAT_EQ(RectOf(off).OffsetMin().y, 50.0f);
    EXPECT_EQ(SafeArea::SafeAreas().size(), 3u);
}

TEST_F(SafeAreaTest, AnAreaThatIgnoresTheBannerStillFollowsTheNotch) {
    SafeArea* area = MakeArea("Area");
    area->usingAdsHeight = false;
    Screen::SetSimulatedSafeArea({0, 0, 1000, 1900});
    SafeArea::AdsHeightChanged(100);
    engine->Tick();
    EXPECT_FLOAT_EQ(RectOf(area).OffsetMin().y, 0.0f);
    // The notch takes 2000 - 1900 = 100 pixels off the top, or 50 units, and the top offset counts
    // downwards as negative.
    EXPECT_FLOAT_EQ(RectOf(area).OffsetMax().y, -50.0f);
    // Ignoring the banner is a choice of this one area; the shared height is stored all the same.
    EXPECT_EQ(SafeArea::AdsHeight(), 100.0f);
}

}  // namespace
