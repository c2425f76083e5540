/*
 * Plays menu transitions at a fixed frame length and checks menu states, input blocking, callbacks
 * and event order. The fixture builds a manager with two menus, Shop hidden and Settings shown,
 * and records their events in a journal. A test starts a transition, runs a counted number of
 * frames and looks at alpha, position or state on the way and at the end. The running transitions
 * share one block count on the manager, which keeps the blocker up until the last of them ends.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/menus/MenuManager.h"
#include "toolkit/menus/transitions/Fade.h"
#include "toolkit/menus/transitions/Move.h"
#include "toolkit/menus/transitions/Pop.h"

namespace MenuTests {

using namespace PellmarkTools::Menus;
using namespace PellmarkTools::Menus::Transitions;

// Frames of 1/8 s: a 0.25 s transition takes two.
class MenuTest : public ToolkitTest {
protected:
    MenuTest() { deferStart = true; }

    void SetUp() override {
        ToolkitTest::SetUp();
        StartEngine(0.125f);
        root = GameObject::Create("Menus");
        // The root stays inactive while it is built, so the manager wakes up at the end with both
        // menus, their bodies and their flags in place.
        root->SetActive(false);
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        shop = AddMenu("Shop", false);
        settings = AddMenu("Settings", true);
        manager = root->AddComponent<MenuManager>();
        root->SetActive(true);
    }

    Menu* AddMenu(const std::string& name, bool showAtInit) {
        GameObject* go = GameObject::Create(name, &root->transform());
        auto* rect = go->AddComponent<RectTransform>();
        // Deliberately away from the origin, so that a test can see the manager move the menu to
        // (0, 0) when it sets it up.
        rect->anchoredPosition = {30, 40};
        rect->sizeDelta = {600, 800};
        go->AddComponent<CanvasGroup>();
        Body* body = go->AddComponent<Body>();
        Menu* menu = go->AddComponent<Menu>();
        menu->body = body;
        menu->showAtInit = showAtInit;
        menu->overrideOpacityGroup = go->GetComponent<CanvasGroup>();
        // The name is captured by value because the parameter is gone by the time the events fire.
        menu->OnShowStartEvent.Subscribe([this, name] { journal.push_back(name + " show start"); });
        menu->OnShowEndEvent.Subscribe([this, name] { journal.push_back(name + " show end"); });
        menu->OnHideStartEvent.Subscribe([this, name] { journal.push_back(name + " hide start"); });
        menu->OnHideEndEvent.Subscribe([this, name] { journal.push_back(name + " hide end"); });
        return menu;
    }
    // Returns a new transition on each call, so a test can change or replay one without touching
    // another.
    static std::shared_ptr<Fade> MakeFade(float duration = 0.25f) {
        auto fade = std::make_shared<Fade>();
        fade->_duration = duration;
        return fade;
    }
    float Alpha(Menu* m) const { return m->gameObject().GetComponent<CanvasGroup>()->alpha; }

    GameObject* root = nullptr;
    Menu* shop = nullptr;
    Menu* settings = nullptr;
    MenuManager* manager = nullptr;
    std::vector<std::string> journal;
};

TEST_F(MenuTest, TheManagerNamesInitializesAndFindsItsMenus) {
    EXPECT_EQ(manager->GetMenu("Shop"), shop);
    EXPECT_EQ(shop->State(), Menu::States::Hidden);
    EXPECT_FALSE(shop->gameObject().ActiveSelf());
    EXPECT_EQ(settings->State(), Menu::States::Shown);
    EXPECT_EQ(shop->gameObject().GetComponent<RectTransform>()->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(manager->GetMenu("Nowhere"), nullptr);
    EXPECT_TRUE(log->Contains("Unable to find menu Nowhere!"));
    ASSERT_NE(manager->blocker.Get(), nullptr);
    EXPECT_FALSE(manager->blocker->ActiveSelf());
    // Without a name the first menu of the type is returned, here Shop, even though it is hidden.
    EXPECT_EQ(manager->GetMenu<Menu>(), shop);
    EXPECT_EQ(manager->ShownOrAlmostMenus(), (std::vector<Menu*>{settings}));
}

TEST_F(MenuTest, AFadeIsHalfwayAtHalfItsTimeAndEndsOnceWithItsCallback) {
    // Drops anything recorded while the menus were set up, so the journal holds this transition
    // alone.
    journal.clear();
    int done = 0;
    shop->Show([&] { ++done; }, false, MakeFade());
    // Show is the state while the transition runs and Shown the state once it has ended.
    EXPECT_EQ(shop->State(), Menu::States::Show);
    EXPECT_TRUE(manager->IsBlocked());
    EXPECT_FLOAT_EQ(Alpha(shop), 0.0f);
    // One frame of 0.125 s is half of the 0.25 s fade, so alpha is 0.5. The second frame ends it,
    // and the further frames show that the callback does not run again.
    engine->Tick();
    EXPECT_NEAR(Alpha(shop), 0.5f, 1e-4);
    engine->RunFrames(3);
    EXPECT_FLOAT_EQ(Alpha(shop), 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(shop->State(), Menu::States::Shown);
    EXPECT_FALSE(manager->IsBlocked());
    EXPECT_EQ(journal, (std::vector<std::string>{"Shop show start", "Shop show end"}));
}

TEST_F(MenuTest, OverlappingTransitionsBlockUntilBothEndAndARestartDropsTheFirstCallback) {
    int first = 0, second = 0, other = 0;
    auto fade = MakeFade(0.25f);
    shop->Show([&] { ++first; }, false, fade);
    fade->Play(*shop, [&] { ++second; });  // a new run on the same menu stops the first
    settings->Hide([&] { ++other; }, MakeFade(0.5f));
    // Three runs were started but two count: the restart on Shop gave back the block of the run it
    // stopped. If it did not, the blocker would stay up after both menus are done.
    EXPECT_EQ(manager->block, 2);
    // 0.375 s is past the 0.25 s fade and short of the 0.5 s hide; the next three frames bring the
    // time to 0.75 s, past both.
    engine->RunFrames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(manager->IsBlocked()) << "the longer hide still runs";
    engine->RunFrames(3);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(settings->State(), Menu::States::Hidden);
    EXPECT_FALSE(settings->gameObject().ActiveSelf());
    manager->Unblock(true);
    EXPECT_FALSE(manager->blocker->ActiveSelf());
}

TEST_F(MenuTest, ShowingAShownMenuOrHidingAShowingOneOnlyRunsTheHooks) {
    int called = 0;
    // The menu is already shown, so no transition starts and nothing is blocked, but the callback
    // still runs at once so that a waiting caller can go on.
    settings->Show([&] { ++called; }, false, MakeFade());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(settings->State(), Menu::States::Shown);
    EXPECT_FALSE(manager->IsBlocked());
    shop->Show(nullptr, false, MakeFade());
    journal.clear();
    // Shop is still on its way in, so this hide does not take effect: the events and the callback
    // run, and the state stays at Show.
    shop->Hide([&] { ++called; }, MakeFade());
    EXPECT_EQ(called, 2);
    EXPECT_EQ(shop->State(), Menu::States::Show);
    EXPECT_EQ(journal, (std::vector<std::string>{"Shop hide start", "Shop hide end"}));
}

TEST_F(MenuTest, HideAllCountsDownAndTheInvisibleModeReachesListedMenus) {
    shop->ShowImmediately();
    int done = 0;
    manager->transitionOut = MakeFade(0.25f);
    // Two menus are hidden at the same time, and the callback runs once, after the last of them,
    // not once per menu.
    manager->HideAllMenus([&] { ++done; });
    engine->RunFrames(3);
    EXPECT_EQ(shop->State(), Menu::States::Hidden);
    EXPECT_EQ(settings->State(), Menu::States::Hidden);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(manager->ShownOrAlmostMenus().empty());
    manager->HideAllMenus([&] { ++done; });  // nothing left to hide: the callback runs at once
    EXPECT_EQ(done, 2);

    shop->InInvisibleList = true;
    // Both alphas are set by hand after the fades, so a drop to 0 can only come from the invisible
    // mode.
    shop->gameObject().GetComponent<CanvasGroup>()->alpha = 1.0f;
    settings->gameObject().GetComponent<CanvasGroup>()->alpha = 1.0f;
    manager->SetInvisibleMode(true);
    EXPECT_FLOAT_EQ(Alpha(shop), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(settings), 1.0f) << "not in the invisible list";
    EXPECT_TRUE(shop->InvisibleMode());
}

TEST_F(MenuTest, MovesAreInBodySizesAndPopWindowsWaitForTheirDelay) {
    auto move = std::make_shared<Move>();
    // Given in multiples of the body's size: (0, -1) on a body of 600 x 800 starts the menu at (0,
    // -800). That position is applied within Show, before a frame runs.
    move->_from = {0, -1};
    move->_to = {0, 0};
    shop->Show(nullptr, false, move);
    EXPECT_EQ(shop->gameObject().GetComponent<RectTransform>()->anchoredPosition,
              (Vector2{0, -800}));
    engine->RunFrames(3);
    EXPECT_EQ(shop->gameObject().GetComponent<RectTransform>()->anchoredPosition, (Vector2{0, 0}));

    auto pop = std::make_shared<Pop>();
    pop->_popProperties.FadeDelay = 0.5f;
    shop->HideImmediately();
    shop->Show(nullptr, false, pop);
    engine->RunFrames(3);  // 0.375 s: still inside the fade's delay
    EXPECT_FLOAT_EQ(Alpha(shop), 0.0f);
    EXPECT_GT(shop->transform().LocalScale().x, 0.99f) << "the scale window already closed";
    // Brings the total to eight frames, 1 s, which is past the fade's delay and the fade itself.
    // The menu counts as shown only when the fade has finished too, not when the scale has.
    engine->RunFrames(5);
    EXPECT_FLOAT_EQ(Alpha(shop), 1.0f);
    EXPECT_EQ(shop->State(), Menu::States::Shown);
}

// One Move asset shared by two menus of different sizes running at once: each moves in its own
// body's size.
TEST_F(MenuTest, MenusSharingAMoveEachMoveInTheirOwnBodySize) {
    // Settings starts out shown, and showing it again would run its hooks without moving it.
    settings->HideImmediately();
    auto rectOf = [](Menu* m) { return m->gameObject().GetComponent<RectTransform>(); };
    rectOf(settings)->sizeDelta = {300, 400};
    auto move = std::make_shared<Move>();
    move->_from = {0, -1};
    move->_to = {0, 0};
    move->_duration = 0.5f;
    shop->Show(nullptr, false, move);
    settings->Show(nullptr, false, move);
    EXPECT_EQ(rectOf(shop)->anchoredPosition, (Vector2{0, -800}));
    EXPECT_EQ(rectOf(settings)->anchoredPosition, (Vector2{0, -400}));
    // Two frames are 0.25 s, half of the 0.5 s move.
    engine->RunFrames(2);
    // Stops the test if the menu has already arrived, since the next check divides by this
    // position.
    ASSERT_LT(rectOf(settings)->anchoredPosition.y, -1.0f) << "still moving halfway";
    // Both menus are equally far along, so whatever the easing, their offsets keep the ratio of
    // the body heights, 800 / 400 = 2.
    EXPECT_NEAR(rectOf(shop)->anchoredPosition.y / rectOf(settings)->anchoredPosition.y, 2.0f,
                1e-3f);
    engine->RunFrames(3);
    EXPECT_EQ(rectOf(shop)->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(rectOf(settings)->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(settings->State(), Menu::States::Shown);
}

TEST_F(MenuTest, TransitionFilesLoadByNameAndReportTheirFaults) {
    // Written after the engine has started: transitions are read when they are asked for by name,
    // not at start-up.
    WriteContent("transitions/SlowFade.json",
                 R"({"type": "Fade", "duration": 0.5, "toAlpha": 0.8})");
    WriteContent("transitions/Broken.json", R"({"type": "Spin"})");
    WriteContent("transitions/Odd.json", R"({"type": "Move", "from": "left"})");
    auto fade = std::dynamic_pointer_cast<Fade>(Assets::Get<Transition>("SlowFade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->_duration, 0.5f);
    EXPECT_FLOAT_EQ(fade->_toAlpha, 0.8f);
    // An unknown type leaves nothing to build, so the result is null. A bad field, as in Odd
    // below, is reported but the transition still loads.
    EXPECT_EQ(Assets::Get<Transition>("Broken"), nullptr);
    EXPECT_TRUE(log->Contains("transitions/Broken.json: unknown transition type 'Spin'"));
    EXPECT_NE(Assets::Get<Transition>("Odd"), nullptr);
    EXPECT_TRUE(log->Contains("transitions/Odd.json: 'from' is not two numbers"));
    // A name that leads out of the transitions folder gives null.
    EXPECT_EQ(Assets::Get<Transition>("../secrets"), nullptr);
}

}  // namespace MenuTests
