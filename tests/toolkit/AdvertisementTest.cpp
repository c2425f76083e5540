/*
 * Drives the Advertisement wrapper against the AdNetwork singleton in a running engine and checks
 * what a game would notice: callbacks, the loading cover, log lines, analytics events and the
 * pacing between ads. Each test calls Start, which writes the settings, starts the engine and
 * builds the wrapper, then moves time on by whole frames, so every delay is exact. Ads do not
 * close by themselves here; a test ends one with CloseAd. Event counts run over the whole session,
 * so a test that loops over cases checks totals at its end.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "sdk/ads/AdBanner.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/menus/SafeArea.h"
#include "toolkit/sorb/Advertisement.h"

namespace {

using PellmarkTools::SorbManager::Advertisement;
using PellmarkTools::SorbManager::Advertisements::LoadingAdsBackground;

// Quarter-second frames: the wall clock of the run moves by whole seconds every 4 frames.
constexpr float kFrame = 0.25f;

class AdvertisementTest : public ToolkitTest {
protected:
    // The constructor runs before the fixture's SetUp, so the flag is in place by then and
    // starting the engine is left to Start, after the settings are written.
    AdvertisementTest() { deferStart = true; }

    // Starts the engine with ads that always fill after half a second and never close by
    // themselves, then makes the wrapper (with its cover; no banner loop unless configure asks
    // for it) and lets it initialize.
    void Start(const char* buildType = "Development",
               const std::function<void(Advertisement&)>& configure = {}) {
        // These files must exist before StartEngine. With a load delay of 0.5 s and frames of 0.25
        // s, an ad needs about two frames to become available.
        WriteData("ads.json", R"({"fillRate": 1, "loadDelay": 0.5, "autoClose": false,
                                  "tablet": false})");
        WriteData("sdk.json", R"({"crossPromoEnabled": false})");
        // A null build type writes no file, which is the case of a project without build settings.
        if (buildType)
            WriteContent("settings/BuildHelpersSetting.json",
                         std::string(R"({"buildType": ")") + buildType + "\"}");
        StartEngine(kFrame);
        GameObject* host = GameObject::Create("Ads");
        // The host stays inactive while the component is set up, so its start-up code does not run
        // before configure has changed the fields and the cover exists as a child. SetActive(true)
        // then releases it, and the one Tick lets it initialize.
        host->SetActive(false);
        ads = host->AddComponent<Advertisement>();
        ads->showBannerAtStart = false;
        if (configure) configure(*ads);
        GameObject* cover = GameObject::Create("Cover", &host->transform());
        cover->AddComponent<LoadingAdsBackground>();
        cover->SetActive(false);
        host->SetActive(true);
        engine->Tick();
    }

    // Runs frames until both full-screen kinds are reported available.
    void WaitUntilAvailable() {
        // Gives up after 40 frames, 10 s of game time. A failed ASSERT leaves only this helper,
        // not the test that called it.
        for (int i = 0;
             i < 40 && !(ads->IsInterstitialAvailable() && ads->IsRewardedVideoAvailable()); ++i)
            engine->Tick();
        ASSERT_TRUE(ads->IsInterstitialAvailable());
        ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    }

    // Runs frames until the run's wall clock reads the given second.
    void RunUntil(int64_t second) {
        while (Advertisement::AdsTime() < second) engine->Tick();
        // The loop could stop past the target if the clock jumped or had already gone by; equality
        // makes sure that a test on the edge of a limit really stands on that second.
        ASSERT_EQ(Advertisement::AdsTime(), second);
    }

    // Counts exact names only, so the general event and the one that carries a placement are told
    // apart.
    static int CountEvent(const std::string& name) {
        int n = 0;
        for (const AnalyticsEvent& e : AnalyticsService::Instance().SessionEvents())
            if (e.kind == "design" && e.name == name) ++n;
        return n;
    }

    // Number of log lines that read exactly the text.
    int Lines(const std::string& text) const {
        // Compares whole lines, because the banner's "Show" is also the beginning of its "Shown"
        // line, and the tests count the two separately.
        int n = 0;
        for (const auto& entry : log->Entries())
            if (entry.text == text) ++n;
        return n;
    }

    // Null while no full-screen ad is showing.
    static const AdNetwork::FullScreenAd* OnScreen() { return AdNetwork::Instance().Current(); }

    Advertisement* ads = nullptr;
};

TEST_F(AdvertisementTest, InterstitialsWaitMoreThanShowAdsEverySecondsAfterTheLastAd) {
    Start();
    WaitUntilAvailable();
    struct Case {
        int64_t secondsSinceLastAd;
        bool force;
        bool shows;
    };
    // The limit is strict: after exactly 30 s nothing shows, after 31 s an ad does. The last case
    // forces one in the very second of the previous ad, past the pacing.
    const Case cases[] = {
        {20, false, false}, {30, false, false}, {31, false, true}, {0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsSinceLastAd);
        // Moves the last ad back in time rather than running the frames, so each case starts at
        // its own distance.
        ads->lastAdsAt = Advertisement::AdsTime() - c.secondsSinceLastAd;
        int called = 0;
        ads->ShowInterstitial(c.force, "EndLevel", [&] { ++called; });
        EXPECT_EQ(OnScreen() != nullptr, c.shows);
        // A refused request calls back at once, so the game can go on; a shown one calls back only
        // when the ad closes.
        EXPECT_EQ(called, c.shows ? 0 : 1);
        if (!c.shows) continue;
        EXPECT_TRUE(ads->Background()->gameObject().ActiveSelf());
        engine->RunFrames(5);  // the countdown of one second
        AdNetwork::Instance().CloseAd();
        EXPECT_EQ(called, 1);
        EXPECT_EQ(ads->lastAdsAt, Advertisement::AdsTime());
        EXPECT_FALSE(ads->Background()->gameObject().ActiveSelf());
        // The closed ad is used up, so the next case has to wait for another to load. A refused
        // case skips this, as its ad is still there.
        WaitUntilAvailable();
    }
    // Two of the four cases showed an ad, the one at 31 s and the forced one; the refusals leave
    // no Show event.
    EXPECT_EQ(CountEvent("AdsEstimation:Interstitial:Show"), 2);
    EXPECT_EQ(CountEvent("AdsEstimation:Interstitial:Placement:EndLevel:Show"), 2);
    EXPECT_EQ(CountEvent("AdsEstimation:Interstitial:Completed"), 2);
    EXPECT_EQ(CountEvent("AdsEstimation:Interstitial:Placement:EndLevel:Completed"), 2);
    EXPECT_TRUE(log->Contains("[EasySorbAdvertisement] [Interstitial] Show -> PLACEMENT EndLevel"));
}

TEST_F(AdvertisementTest, ARewardedVideoDelaysTheNextInterstitialByThePacing) {
    Start();
    WaitUntilAvailable();
    bool earned = false;
    ads->ShowRewardedVideo("EndLevelMultiplier", [&](bool e) { earned = e; });
    // Seven frames are 1.75 s, just past the video's length, so closing it now earns the reward.
    engine->RunFrames(7);  // the video's 1.5 s
    AdNetwork::Instance().CloseAd();
    ASSERT_TRUE(earned);
    // The rewarded video stamps the same lastAdsAt that interstitials are measured against, which
    // is what the rest of the test builds on.
    int64_t end = ads->lastAdsAt;
    ASSERT_EQ(end, Advertisement::AdsTime());

    int called = 0;
    // Requests at 20 and 30 s are refused and call back at once, taking called to 1 and 2. At 31 s
    // the ad shows, so called stays at 2 while it is open.
    RunUntil(end + 20);
    ads->ShowInterstitial("EndLevel", [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(OnScreen(), nullptr);
    RunUntil(end + 30);
    ads->ShowInterstitial("EndLevel", [&] { ++called; });
    EXPECT_EQ(called, 2);
    RunUntil(end + 31);
    ads->ShowInterstitial("EndLevel", [&] { ++called; });
    EXPECT_EQ(called, 2);
    ASSERT_NE(OnScreen(), nullptr);
    EXPECT_EQ(OnScreen()->placement, "EndLevel");
}

TEST_F(AdvertisementTest, ARewardedVideoReportsOnceWhetherTheCoverOrTheSdkEndsIt) {
    // CoverThenLateEarnedCompletion closes the cover first and lets the SDK finish the video
    // afterwards; SdkEarned lets it run to its end; SdkClosedEarly closes it in the frame it
    // opened.
    enum class End { CoverThenLateEarnedCompletion, SdkEarned, SdkClosedEarly };
    struct Case {
        End end;
        std::vector<bool> reported;
        const char* closeEvent;
    };
    const Case cases[] = {
        {End::CoverThenLateEarnedCompletion, {false}, "Completed"},
        {End::SdkEarned, {true}, "Completed"},
        {End::SdkClosedEarly, {false}, "Cancelled"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeEvent);
        WaitUntilAvailable();
        // Cleared so that the later check on lastAdsAt proves this ad set it, not the one of the
        // case before.
        ads->lastAdsAt = 0;
        std::vector<bool> reported;
        ads->ShowRewardedVideo("UnlockObject", [&](bool e) { reported.push_back(e); });
        ASSERT_NE(OnScreen(), nullptr);
        LoadingAdsBackground* cover = ads->Background();
        ASSERT_TRUE(cover->gameObject().ActiveSelf());
        if (c.end == End::CoverThenLateEarnedCompletion) {
            // The cover's button reports false straight away, though the ad is still open in the
            // SDK. When that ad later completes as earned, the list must stay {false}: a second
            // call would tell the game about one video twice.
            cover->ButtonClose();
            EXPECT_EQ(reported, (std::vector<bool>{false}));
            EXPECT_FALSE(cover->gameObject().ActiveSelf());
        }
        // The early close skips the 1.75 s, so the video ends before its reward is earned.
        if (c.end != End::SdkClosedEarly) engine->RunFrames(7);
        AdNetwork::Instance().CloseAd();
        EXPECT_EQ(reported, c.reported);
        // The late completion still ends the ad for the pacing.
        EXPECT_EQ(ads->lastAdsAt, Advertisement::AdsTime());
        EXPECT_FALSE(cover->gameObject().ActiveSelf());
    }
    // Three videos were shown. The one given up on the cover still counts as Completed, since the
    // events follow the SDK's outcome and not what was reported to the game.
    EXPECT_EQ(CountEvent("AdsEstimation:Rewarded:Show"), 3);
    EXPECT_EQ(CountEvent("AdsEstimation:Rewarded:Placement:UnlockObject:Show"), 3);
    EXPECT_EQ(CountEvent("AdsEstimation:Rewarded:Completed"), 2);
    EXPECT_EQ(CountEvent("AdsEstimation:Rewarded:Placement:UnlockObject:Completed"), 2);
    EXPECT_EQ(CountEvent("AdsEstimation:Rewarded:Cancelled"), 1);
    EXPECT_EQ(CountEvent("AdsEstimation:Rewarded:Placement:UnlockObject:Cancelled"), 1);
    EXPECT_TRUE(
        log->Contains("[EasySorbAdvertisement] [Rewarded] Cancelled -> PLACEMENT UnlockObject"));
}

TEST_F(AdvertisementTest, TheBannerLoopRequestsOnceThenRetriesForcedUntilItsMaximum) {
    int displayed = 0;
    // The changes go through configure because the loop starts when the host is activated; a
    // subscription made after Start would depend on timing.
    Start("Development", [&](Advertisement& a) {
        a.showBannerAtStart = true;
        a.showBannerRetryMax = 2;
        a.OnBannerDisplayed.Subscribe([&] { ++displayed; });
    });
    Advertisement* loop = ads;
    // The defaults: the first request 5 s after Initialize, then every 15 s.
    EXPECT_EQ(loop->showBannerAtStartDelay, 5.0f);
    EXPECT_EQ(loop->showBannerRetryEvery, 15.0f);

    const char* show = "[EasySorbAdvertisement] [Banner] Show";
    // The two runs bracket the 5 s delay: nothing at 4.5 s, one request by 5.5 s.
    engine->RunSeconds(4.5f);
    EXPECT_EQ(Lines(show), 0);
    engine->RunSeconds(1.0f);
    EXPECT_EQ(Lines(show), 1);
    EXPECT_EQ(CountEvent("AdsEstimation:Banner:Show"), 1);
    EXPECT_TRUE(loop->IsBannerDisplayed());
    EXPECT_EQ(displayed, 1);
    // The safe area clears exactly the strip: 50 page units, the pages scaled by the screen.
    EXPECT_FLOAT_EQ(PellmarkTools::Menus::Utils::SafeArea::AdsHeight(),
                    AdNetwork::Instance().BannerStrip()->HeightPixels());
    EXPECT_GE(PellmarkTools::Menus::Utils::SafeArea::AdsHeight(), 50.0f * Screen::Density());
    EXPECT_TRUE(AdNetwork::Instance().IsBannerRequested());

    // Retries fall about 20, 35 and 50 s after Initialize. The run goes on past 65 s, when a
    // fourth would be due, so the count also shows that the loop has stopped.
    engine->RunSeconds(60.0f);
    // One first request and retries 1, 2 and 3 (the one that passes the maximum of 2).
    EXPECT_EQ(Lines(show), 4);
    // The retries add log lines but no events: the banner is already up, so Show and Shown stay at
    // one each.
    EXPECT_EQ(CountEvent("AdsEstimation:Banner:Show"), 1);
    EXPECT_EQ(Lines("[EasySorbAdvertisement] [Banner] Shown"), 1);
}

TEST_F(AdvertisementTest, TwoUnforcedBannerRequestsInOneFrameBothReachTheSdk) {
    Start();
    // Both calls come before any frame has run, and the first does not hold back the second. After
    // the Tick the banner counts as displayed, and a third unforced call is dropped, leaving two
    // lines.
    ads->ShowBanner(false);
    ads->ShowBanner(false);
    EXPECT_EQ(Lines("[EasySorbAdvertisement] [Banner] Show"), 2);
    engine->Tick();
    ads->ShowBanner(false);
    EXPECT_EQ(Lines("[EasySorbAdvertisement] [Banner] Show"), 2);
    ads->HideBanner();
    engine->Tick();
    EXPECT_FALSE(ads->IsBannerDisplayed());
    EXPECT_FALSE(AdNetwork::Instance().IsBannerRequested());
    EXPECT_EQ(CountEvent("AdsEstimation:Banner:Hide"), 1);
    EXPECT_EQ(Lines("[EasySorbAdvertisement] [Banner] Hidden"), 1);
}

TEST_F(AdvertisementTest, TheBuildTypeSetsTheDebugFlags) {
    struct Case {
        const char* buildType;
        bool log, noAds;
    };
    // The case without a build type comes last and must behave like a release build, with neither
    // the log nor the no-ads flag.
    for (Case c : {Case{"Development", true, false}, Case{"UA", false, true},
                   Case{"SoftLaunch", false, false}, Case{"Launch", false, false},
                   Case{nullptr, false, false}}) {
        SCOPED_TRACE(c.buildType ? c.buildType : "no build settings");
        Start(c.buildType);
        EXPECT_EQ(ads->debugEnableLog, c.log);
        EXPECT_EQ(ads->DebugNoAds(), c.noAds);
        // Lets the ads load first, since that is when the wrapper writes its Available lines;
        // without the wait a missing log would prove little.
        WaitUntilAvailable();
        EXPECT_EQ(log->Contains("[EasySorbAdvertisement] "), c.log);
        // Each case needs a new engine. The log is cleared after the old one has gone, so nothing
        // it wrote on the way out reaches the next case, and the settings file is removed or the
        // null case would read the previous build type.
        engine.reset();
        log->Clear();
        std::filesystem::remove(contentDir / "settings/BuildHelpersSetting.json");
    }
}

TEST_F(AdvertisementTest, AUaBuildGrantsRewardsAtOnceAndNeverAsksTheSdkForAds) {
    Start("UA");
    // Passes although no ad is requested from the SDK: in this build the wrapper reports both
    // kinds as available.
    WaitUntilAvailable();
    std::vector<bool> reported;
    ads->ShowRewardedVideo("UnlockSkin", [&](bool e) { reported.push_back(e); });
    int called = 0;
    // Forced, as is the banner, so the pacing cannot be the reason that nothing shows.
    ads->ShowInterstitial(true, "EndLevel", [&] { ++called; });
    ads->ShowBanner(true);
    engine->RunFrames(2);
    EXPECT_EQ(reported, (std::vector<bool>{true}));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(OnScreen(), nullptr);
    EXPECT_FALSE(AdNetwork::Instance().IsBannerRequested());
    // A reward granted without a video must not count as one shown.
    EXPECT_EQ(CountEvent("AdsEstimation:Rewarded:Show"), 0);
}

TEST_F(AdvertisementTest, AutomaticInterstitialsWaitForIdleTimeAndThePacing) {
    Start();
    WaitUntilAvailable();
    ads->SetAutoAds(true, "Idle");
    // The idle time is measured from this moment, kept to check how far the focus event moves it.
    float since = ads->autoAdsLastInteraction;
    // Focus regained at 10 s counts as an interaction: the idle time starts again.
    engine->RunSeconds(10.0f);
    engine->SetApplicationFocus(true);
    EXPECT_FLOAT_EQ(ads->autoAdsLastInteraction, since + 10.0f);
    // Brackets 30 s from the focus event: nothing at 29.5 s, an ad by 30.5 s. Without the new
    // start the ad would have come 20 s into the first run.
    engine->RunSeconds(29.5f);
    EXPECT_EQ(OnScreen(), nullptr);
    engine->RunSeconds(1.0f);
    ASSERT_NE(OnScreen(), nullptr);
    EXPECT_EQ(OnScreen()->placement, "Idle");
    EXPECT_TRUE(ads->autoAdsDisplayed);

    engine->RunFrames(5);
    AdNetwork::Instance().CloseAd();
    EXPECT_FALSE(ads->autoAdsDisplayed);
    // Closing the ad starts the idle time again, so the next one cannot follow at once.
    EXPECT_FLOAT_EQ(ads->autoAdsLastInteraction, Time::time());
    // Switched off by the remote master switch: none follows however long the player idles.
    Advertisement::autoAdsEnable = false;
    // 40 s is well past the 30 s of idling that brought the first ad, so only the switch can hold
    // the next one back.
    engine->RunSeconds(40.0f);
    EXPECT_EQ(OnScreen(), nullptr);
}

TEST_F(AdvertisementTest, AvailabilityChangesAndMediationNotificationsAreReported) {
    Start();
    int available = 0, gone = 0;
    // Start has run a single frame, 0.25 s of the 0.5 s load delay, so the listeners are in place
    // before the first ad arrives.
    ads->OnInterstitialAvailable.Subscribe([&] { ++available; });
    ads->OnInterstitialNotAvailable.Subscribe([&] { ++gone; });
    WaitUntilAvailable();
    EXPECT_EQ(available, 1);
    EXPECT_TRUE(log->Contains("[EasySorbAdvertisement] [Interstitial] Available"));
    EXPECT_TRUE(log->Contains("[EasySorbAdvertisement] [Rewarded] Available"));

    ads->ShowInterstitial(true, "DuringLevel", nullptr);
    // The loss of availability is noticed on the next frame, not within ShowInterstitial.
    engine->Tick();
    EXPECT_EQ(gone, 1);
    AdNetwork::Instance().ClickAd();
    EXPECT_TRUE(
        log->Contains("[EasySorbAdvertisement] [Interstitial] Click -> stand-in-interstitial-01"));
    EXPECT_EQ(CountEvent("AdsEstimation:Interstitial:Click"), 1);

    // A second full-screen request while one shows fails to display.
    AdNetwork::Instance().ShowRewarded("Direct");
    engine->Tick();
    EXPECT_TRUE(
        log->Contains("[EasySorbAdvertisement] [Rewarded] DisplayFailed -> ID : "
                      "stand-in-rewarded-01 -> ERROR : -2"));
    // Offering a video only records events, a general one and one for its placement; the offer
    // itself needs no ad.
    ads->ProposeRewardedVideo("UpgradeObject");
    EXPECT_EQ(CountEvent("AdsEstimation:Rewarded:Propose"), 1);
    EXPECT_EQ(CountEvent("AdsEstimation:Rewarded:Placement:UpgradeObject:Propose"), 1);
}

}  // namespace
