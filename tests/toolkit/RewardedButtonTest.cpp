/*
 * Checks the rewarded-video buttons against a simulated ad network with a fixed frame length. The
 * fixture starts the engine with its own ad settings and builds an Advertisement host, and the
 * tests then show a button, step frames until a video is ready, click and close the ad by hand.
 * One test covers the switching sprite's spinner, one the before and after events of a click, and
 * the last the delayed No button of a yes/no pair.
 */
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/AdNetwork.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/rewarded/ButtonYesNoRewarded.h"
#include "toolkit/rewarded/RewardedButtonSwitchSprite.h"
#include "toolkit/sorb/Advertisement.h"
#include "toolkit/sorb/LoadingAdsBackground.h"

namespace RewardedButtonTests {

using PellmarkTools::SorbManager::Advertisement;
using PellmarkTools::SorbManager::Advertisements::LoadingAdsBackground;
using namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons;

// Frames of 1/16 s: the spinner's 45-degree ticks fall on every second frame.
constexpr float kFrame = 1.0f / 16.0f;

class RewardedButtonTest : public ToolkitTest {
protected:
    RewardedButtonTest() { deferStart = true; }

    void SetUp() override {
        ToolkitTest::SetUp();
        // The load delay leaves a period without a video for the tests to observe, and with
        // autoClose off an ad stays open until the test calls CloseAd.
        WriteData("ads.json",
                  R"({"fillRate": 1, "loadDelay": 1, "autoClose": false, "tablet": false})");
        WriteData("sdk.json", R"({"crossPromoEnabled": false})");
        StartEngine(kFrame);
        GameObject* host = GameObject::Create("Ads");
        // The host stays inactive while it is assembled, so the banner flag and the cover are in
        // place before its components come alive.
        host->SetActive(false);
        ads = host->AddComponent<Advertisement>();
        ads->showBannerAtStart = false;
        GameObject* cover = GameObject::Create("Cover", &host->transform());
        cover->AddComponent<LoadingAdsBackground>();
        cover->SetActive(false);
        host->SetActive(true);
        engine->Tick();
    }
    // A switching button, hidden until shown.
    RewardedButtonSwitchSprite* MakeButton() {
        // Returned inactive with its references already set; the caller activates it, and only
        // then does the button meet the ad state.
        GameObject* go = GameObject::Create("Offer");
        go->SetActive(false);
        go->AddComponent<RectTransform>();
        auto* b = go->AddComponent<RewardedButtonSwitchSprite>();
        b->button = go->AddComponent<Button>();
        GameObject* icon = GameObject::Create("Icon", &go->transform());
        icon->AddComponent<RectTransform>();
        b->image = icon->AddComponent<Image>();
        b->rotateVideoNotAvailable = true;
        b->rewardedPlacement = "UnlockObject";
        return b;
    }
    static float Angle(const RewardedButtonSwitchSprite* b) {
        return b->image->transform().LocalEulerAngles().z;
    }
    void WaitForVideo() {
        // Gives up after 60 frames, 3.75 s at 1/16 s each. A failed ASSERT leaves this helper but
        // not the calling test.
        for (int i = 0; i < 60 && !ads->IsRewardedVideoAvailable(); ++i) engine->Tick();
        ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    }

    Advertisement* ads = nullptr;
};

TEST_F(RewardedButtonTest, TheSpinnerTicksWhileNoVideoIsReadyAndStopsUprightWhenOneIs) {
    ASSERT_FALSE(ads->IsRewardedVideoAvailable());
    RewardedButtonSwitchSprite* b = MakeButton();
    b->gameObject().SetActive(true);
    EXPECT_FALSE(b->button->interactable);
    EXPECT_NEAR(Angle(b), 0.0f, 1e-3);
    engine->Tick();  // 1/16 s: still the first position
    EXPECT_NEAR(Angle(b), 0.0f, 1e-3);
    // Steps fall every 1/8 s: after three frames, 3/16 s, one full step has passed, which makes 45
    // degrees.
    engine->RunFrames(2);  // 3/16 s: the second position
    EXPECT_NEAR(Angle(b), 45.0f, 1e-3);
    WaitForVideo();
    EXPECT_TRUE(b->button->interactable);
    EXPECT_FALSE(b->rotateTweener.IsActive());
    // Adding 360 before the remainder maps -360, 0 and 360 alike to 0, so a whole turn counts as
    // upright.
    EXPECT_NEAR(std::fmod(Angle(b) + 360.0f, 360.0f), 0.0f, 1e-3);
}

TEST_F(RewardedButtonTest, AClickRewardsOncePerCompletedVideoAndNothingWhenClosedEarly) {
    RewardedButtonSwitchSprite* b = MakeButton();
    int before = 0;
    std::vector<bool> after;
    b->OnClickBeforeRewarded.Subscribe([&] { ++before; });
    b->OnClickAfterRewarded.Subscribe([&](bool earned) { after.push_back(earned); });
    b->gameObject().SetActive(true);
    b->OnClick();  // no video yet: only the before-event
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(after.empty());

    WaitForVideo();
    b->OnClick();
    b->OnClick();  // a second tap while the video plays
    // The before-event counts taps, including the one without a video and the one during playback.
    EXPECT_EQ(before, 3);
    AdNetwork::Instance().CloseAd();  // closed at once: not earned
    engine->Tick();
    // A single false: the second tap started no video of its own and added no result.
    EXPECT_EQ(after, (std::vector<bool>{false}));

    WaitForVideo();
    b->OnClick();
    // 200 frames are 12.5 s, enough for the video to count as watched before it is closed.
    engine->RunFrames(200);
    AdNetwork::Instance().CloseAd();
    engine->Tick();
    EXPECT_EQ(after, (std::vector<bool>{false, true}));
}

TEST_F(RewardedButtonTest, TheNoButtonWaitsItsDelayAgainEachTimeThePairIsShown) {
    GameObject* go = GameObject::Create("Pair");
    go->SetActive(false);
    GameObject* no = GameObject::Create("No", &go->transform());
    auto* group = no->AddComponent<CanvasGroup>();
    auto* pair = go->AddComponent<ButtonYesNoRewarded>();
    pair->noButtonCanvasGroup = group;
    pair->noButtonDelay = 1.0f;
    // The second round shows that hiding the pair resets the wait; a delay that ran only once
    // would leave the button usable at the start.
    for (int showing = 0; showing < 2; ++showing) {
        go->SetActive(true);
        EXPECT_FLOAT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(group->interactable);
        EXPECT_FALSE(group->blocksRaycasts);
        engine->RunFrames(12);  // 0.75 s
        EXPECT_FALSE(group->interactable) << showing;
        engine->RunFrames(6);  // past 1 s: interactable as the fade starts
        EXPECT_TRUE(group->interactable);
        EXPECT_TRUE(group->blocksRaycasts);
        // 24 frames in total, 1.5 s after showing, by which time the fade has reached full
        // opacity.
        engine->RunFrames(6);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        go->SetActive(false);
    }
    int no_ = 0;
    std::vector<bool> yes;
    pair->OnNo.Subscribe([&] { ++no_; });
    pair->OnYesAfterRewarded.Subscribe([&](bool v) { yes.push_back(v); });
    // The handlers are called directly, so this part needs neither a click nor an ad.
    pair->OnClickNo();
    pair->OnClickYesAfterRewarded(true);
    EXPECT_EQ(no_, 1);
    EXPECT_EQ(yes, (std::vector<bool>{true}));
}

}  // namespace RewardedButtonTests
