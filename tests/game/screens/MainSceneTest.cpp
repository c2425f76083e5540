#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/screens/CoinShower.h"
#include "game/screens/LevelDisplay.h"
#include "game/screens/UIManager.h"
#include "tests/game/screens/MainSceneFixture.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/sorb/Advertisement.h"

namespace {

void AssignAll(GameObject& go, SaveContext& ctx) {
    ctx.Assign(&go);
    for (int i = 0; i < go.transform().ChildCount(); ++i)
        AssignAll(go.transform().GetChild(i)->gameObject(), ctx);
}

TEST_F(MainSceneTest, LoadsWithoutErrorsAndEveryUIManagerReferenceIsResolved) {
    LogCapture log;
    Load();
    ASSERT_FALSE(HasFatalFailure());
    // Every reference field of UIManager points at an object of the main scene (the level
    // display template too: it goes only at the end of the first frame).
    SaveContext ctx;
    for (GameObject* r : ui->gameObject().GetScene()->RootObjects()) AssignAll(*r, ctx);
    std::vector<std::string> unresolved;
    UIManager::StaticType().ForEachField([&](const FieldInfo& f) {
        nlohmann::json v;
        f.write(static_cast<const Component*>(ui), v, ctx);
        if (v.is_null()) unresolved.push_back(f.name);
    });
    EXPECT_TRUE(unresolved.empty()) << "unresolved: " << ::testing::PrintToString(unresolved);

    ASSERT_TRUE(RunUntil([this] { return AtTitle(); }, 5.0f));
    Seconds(2.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    for (const auto& e : log.Entries())
        if (e.level == LogLevel::Error) ADD_FAILURE() << e.text;
    EXPECT_EQ(ui->levelDisplays().size(), 6u) << "five numbers and the star";
    EXPECT_EQ(LoadedLevelName(), "T1");
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
    EXPECT_GT(cam->transform().Forward().z, 0.9f) << "looking into the room";
    EXPECT_LT(cam->transform().Forward().y, 0.0f) << "slightly down";
    auto* audio = PellmarkTools::AudioManager::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->AllAudioData().size(), 7u);
    for (const auto& sound : audio->AllAudioData())
        EXPECT_FALSE(sound->audioClips.empty()) << sound->ID();
}

TEST_F(MainSceneTest, FlowFromTitleThroughNoThanksToTheNextLevel) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const int reward = lm->loadedLevel()->coins();
    EXPECT_EQ(reward, propsPerLevel * 2);
    gm->Play();
    BreakUntilComplete();
    ASSERT_EQ(gm->state, GameState::LevelComplete);
    Seconds(2.5f);
    EXPECT_EQ(ui->gainedCoinTxt->text, "+" + std::to_string(reward));
    Button* noThanks = FindButton("No Thanks Button");
    ASSERT_NE(noThanks, nullptr);
    noThanks->Press();
    ASSERT_TRUE(RunUntil([this] { return AtTitle() && LoadedLevelName() == "T2"; }, 5.0f));
    KeyValueStore& store = KeyValueStore::Shared();
    EXPECT_EQ(store.GetInt(LevelManager::LEVEL, -1), 1);
    EXPECT_EQ(store.GetInt(LevelManager::EVENT_LEVEL, -1), 2);
    EXPECT_EQ(store.GetInt(LevelManager::COINS, -1), reward) << "only the base reward";
    EXPECT_EQ(ui->coinTxt->text, std::to_string(reward));
    EXPECT_FALSE(ui->levelCompleteScreen->gameObject().ActiveSelf());
    EXPECT_TRUE(ui->titleScreen->ActiveSelf());
}

// The end-of-level screen of the first level, open and swinging.
class ClaimTest : public MainSceneTest {
protected:
    void Open() {
        Start();
        ASSERT_FALSE(HasFatalFailure());
        gm->Play();
        BreakUntilComplete();
        ASSERT_EQ(gm->state, GameState::LevelComplete);
        Seconds(2.5f);
        ASSERT_TRUE(ui->levelCompleteScreen->interactable) << "the screen has faded in";
    }
};

TEST_F(ClaimTest, PressWhileNoVideoIsReadyDoesNothing) {
    WriteData("ads.json", R"({"noAds": true})");
    Open();
    ASSERT_FALSE(HasFatalFailure());
    Transform* pointer = ui->tapTimingPointerImg.Get();
    Transform* unavailable = FindButton("Claim Button")->transform().Find("Unavailable");
    ASSERT_NE(unavailable, nullptr);
    EXPECT_TRUE(unavailable->gameObject().ActiveSelf()) << "the unavailable cover shows";
    const int coins = lm->coins;
    FindButton("Claim Button")->Press();
    Quaternion before = pointer->Rotation();
    Seconds(0.2f);
    EXPECT_TRUE(Tweens::IsTweening(pointer, true)) << "the pointer keeps swinging";
    EXPECT_GT(Quaternion::Angle(before, pointer->Rotation()), 1.0f);
    Seconds(3.0f);
    EXPECT_TRUE(ui->claimBtn->ActiveSelf());
    EXPECT_FALSE(ui->afterRVBtn->ActiveSelf());
    EXPECT_EQ(lm->coins, coins);
}

TEST_F(ClaimTest, ClaimAtTimesThreePaysTwiceTheRewardMore) {
    propsPerLevel = 1;
    propHitpoints = 60.0f;  // one prop: a reward of 10
    Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(lm->loadedLevel()->coins(), 10);
    EXPECT_EQ(lm->coins, 10) << "the base reward is paid at completion";
    ASSERT_TRUE(RunUntil(
        [] {
            return PellmarkTools::SorbManager::Advertisement::Instance()
                ->IsRewardedVideoAvailable();
        },
        5.0f));
    // Between frames: the pointer stands 10 degrees off centre when the button is pressed.
    ui->tapTimingPointerImg->SetRotation(Quaternion::Euler({0, 0, -10}));
    ui->UpdateTapeTimingGameUI();
    EXPECT_EQ(ui->claimBtnMultiplicatorTxt->text, "x3");
    FindButton("Claim Button")->Press();
    ASSERT_TRUE(RunUntil([this] { return ui->afterRVBtn->ActiveSelf(); }, 6.0f))
        << "the video paid";
    EXPECT_EQ(lm->coins, 30);
    EXPECT_EQ(KeyValueStore::Shared().GetInt(LevelManager::COINS, -1), 30);
    EXPECT_EQ(ui->gainedCoinTxt->text, "+30");
    EXPECT_EQ(ui->afterRVBtnMultiplicatorTxt->text, "BONUS x3");
    EXPECT_FALSE(ui->claimBtn->ActiveSelf());
    EXPECT_FALSE(ui->noThxBtn->ActiveSelf());
    // The bonus button leaves the screen like the no-thanks one.
    FindButton("After Claim Button")->Press();
    ASSERT_TRUE(RunUntil([this] { return AtTitle() && LoadedLevelName() == "T2"; }, 5.0f));
}

// The colour drawn at a point of the shown element's screen rectangle (fractions of its width and
// height from the lower-left corner).
Color PixelOf(Renderer& r, const std::string& object, float fx, float fy) {
    GameObject* go = nullptr;
    for (RectTransform* rt : Engine::FindObjectsOfType<RectTransform>())
        if (rt->gameObject().Name() == object) go = &rt->gameObject();
    if (!go) {
        ADD_FAILURE() << "no object " << object;
        return Color::Clear();
    }
    Rect rect = go->GetComponent<RectTransform>()->ScreenRect();
    return r.ReadPixel(static_cast<int>(rect.x + rect.width * fx),
                       static_cast<int>(rect.y + rect.height * fy));
}

// Draws the screens at their key moments (main_*.png beside the test binary) and checks that
// each shows its own colours where its controls are.
TEST_F(MainSceneTest, ScreensDrawInTheGameLook) {
    OpenWindow();
    ASSERT_FALSE(HasFatalFailure());
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Seconds(1.0f);
    Draw("main_title.png");
    Color gear = PixelOf(*renderer, "Settings Button", 0.12f, 0.5f);
    EXPECT_GT(gear.b, gear.r + 0.15f) << "the steel-blue settings button";
    FindButton("Settings Button")->Press();
    Seconds(0.4f);
    Draw("main_settings.png");
    Color sound = PixelOf(*renderer, "Sound Toggle", 0.12f, 0.5f);
    EXPECT_GT(sound.b, sound.r + 0.15f) << "the sound toggle folded out";
    FindButton("Settings Button")->Press();
    Seconds(0.4f);

    gm->Play();
    Level* level = lm->loadedLevel();
    for (int i = 0; i < 5; ++i) level->props()[static_cast<size_t>(i)]->TakeDamage(100.0f);
    Seconds(0.5f);
    Draw("main_hud.png");
    Color gauge = PixelOf(*renderer, "Fill", 0.1f, 0.5f);
    EXPECT_GT(gauge.g, gauge.r + 0.2f) << "the gauge fills green";
    gm->Gameover();
    Seconds(3.0f);
    Draw("main_gameover.png");
    Color retry = PixelOf(*renderer, "Try Again Button", 0.9f, 0.6f);
    EXPECT_GT(retry.r, retry.b + 0.4f) << "the orange try-again button";
    FindButton("Try Again Button")->Press();
    ASSERT_TRUE(RunUntil([this] { return AtTitle(); }, 5.0f));

    gm->Play();
    BreakUntilComplete();
    Seconds(2.6f);
    Draw("main_reward.png");
    Color claim = PixelOf(*renderer, "Claim Button", 0.92f, 0.2f);
    EXPECT_GT(claim.g, claim.r + 0.15f) << "the green claim button";
    EXPECT_GT(claim.g, claim.b + 0.3f);
    // The pointer may hide one of two points on either side of the centre line, not both.
    Color left = PixelOf(*renderer, "Dial", 0.48f, 0.55f),
          right = PixelOf(*renderer, "Dial", 0.52f, 0.55f);
    EXPECT_GT(std::max(left.r - left.b, right.r - right.b), 0.4f)
        << "the gold x4 band in the middle of the dial";

    ui->ShowRatingPopup();
    Seconds(0.1f);
    Draw("main_rating.png");
    Color panel = PixelOf(*renderer, "Panel", 0.1f, 0.5f);
    EXPECT_GT(panel.r + panel.g + panel.b, 2.6f) << "the light panel";
    ui->CloseRatingPopup();
    gm->Loading();
    Seconds(6.0f);
    Draw("main_loading.png");
    Color bar = PixelOf(*renderer, "Loading Gauge", 0.06f, 0.5f);
    EXPECT_GT(bar.r, bar.b + 0.3f) << "the orange loading fill";
}

}  // namespace

namespace {

// The rating pop-up opens at a level's end while the player may still be tapping to throw:
// taps in its first moments land on nothing, and its buttons work once it is shown.
TEST_F(MainSceneTest, ThePopUpTakesNoTapUntilItIsFullyShown) {
    Start();
    ui->ShowRatingPopup();
    Button* rate = FindButton("Rate Button");
    ASSERT_NE(rate, nullptr);
    UIEventSystem* events = UIEventSystem::Current();
    ASSERT_NE(events, nullptr);
    GameObject* popup = ui->ratingPopup.Get();
    auto centre = [rate] {
        return rate->gameObject().GetComponent<RectTransform>()->ScreenRect().Center();
    };
    // A finger still tapping where the button comes up, five times in its first half second.
    for (int i = 0; i < 5; ++i) {
        Seconds(0.1f);
        events->InjectTap(centre());
    }
    Seconds(0.05f);
    EXPECT_TRUE(popup->ActiveSelf()) << "a tap while it came up rated the game unseen";
    Seconds(0.3f);
    events->InjectTap(centre());
    Seconds(0.1f);
    EXPECT_FALSE(popup->ActiveSelf()) << "the shown pop-up takes the tap";
}

}  // namespace

namespace {

// The level's pay flies from the reward into the reward screen's wallet once the screen is
// shown, and the wallet's count rolls up to the new balance as the coins land.
TEST_F(MainSceneTest, TheRewardsCoinsFlyIntoTheWalletAndItsCountRollsUp) {
    Start();
    const int before = lm->coins;
    gm->Play();
    BreakUntilComplete();
    CoinShower* shower = ui->rewardCoins.Get();
    ASSERT_NE(shower, nullptr);
    const int after = lm->coins;
    ASSERT_GT(after, before);
    EXPECT_EQ(shower->Shown(), before) << "the wallet waits for the screen";
    EXPECT_EQ(shower->CoinsInFlight(), 0);
    Seconds(2.4f);  // the screen has faded in
    EXPECT_GT(shower->CoinsInFlight(), 3);
    EXPECT_EQ(shower->Shown(), before) << "the count moves as the coins land";
    int last = before;
    bool between = false;
    for (int i = 0; i < 60; ++i) {
        Seconds(1.0f / 30.0f);
        EXPECT_GE(shower->Shown(), last) << "the count only rolls up";
        last = shower->Shown();
        between = between || (last > before && last < after);
    }
    EXPECT_TRUE(between) << "the count rolled through the values between";
    EXPECT_EQ(shower->Shown(), after);
    EXPECT_EQ(shower->CoinsInFlight(), 0);
}

}  // namespace
