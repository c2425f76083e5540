/*
 * Drives the ad network through simulated time and checks readiness, pages, callbacks and events.
 * A test writes ads.json first, then starts the engine, then fetches AdNetwork::Instance(),
 * because the settings take effect with that start. Run() and Frames() move the game clock, which
 * loads ads, counts down pages and delivers delayed failures. Headless runs use short ads that
 * close by themselves, while windowed runs keep the page open until its button is pressed. Tests
 * that start the engine more than once fetch the instance again after each start.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "sdk/ads/AdBanner.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdPage.h"
#include "sdk/ads/AdTestSuitePage.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using Kind = AdUnit::Kind;

class AdNetworkTest : public SdkTest {
protected:
    // Every load fills, so tests of showing start from a loaded network.
    AdNetwork& LoadedNetwork(bool headless = true, std::string_view extra = "") {
        // The extra text is pasted straight after the fill rate, so it has to begin with a comma.
        // An empty one just closes the object.
        WriteData("ads.json", std::string("{\"fillRate\": 1.0") + std::string(extra) + "}");
        StartEngine(headless);
        AdNetwork& net = AdNetwork::Instance();
        // The default load delay is 2 s, so this run ends as the first loads complete. With a
        // longer default the callers would get a network with nothing ready.
        Run(2.0f);
        return net;
    }
};

TEST_F(AdNetworkTest, AdsAreUnavailableUntilTheLoadDelayHasPassed) {
    WriteData("ads.json", R"({"fillRate": 1.0, "loadDelay": 2.0})");
    StartEngine();
    AdNetwork& net = AdNetwork::Instance();
    // 1.9 s falls just short of the 2 s delay and the later 0.1 s reaches it, which pins the
    // moment of readiness to a tenth of a second.
    Run(1.9f);
    EXPECT_FALSE(net.IsInterstitialReady());
    EXPECT_FALSE(net.IsRewardedReady());
    EXPECT_EQ(net.Unit(Kind::Banner).GetState(), AdUnit::State::Loading);
    Run(0.1f);
    EXPECT_TRUE(net.IsInterstitialReady());
    EXPECT_TRUE(net.IsRewardedReady());
    EXPECT_TRUE(net.Unit(Kind::Banner).IsReady());
}

TEST_F(AdNetworkTest, InterstitialShowsForItsDurationThenClosesAndCallsBackOnce) {
    AdNetwork& net = LoadedNetwork();  // headless: 1 s, closes by itself
    // A list rather than a counter, so one comparison checks both how often the callback ran and
    // what it was given.
    std::vector<bool> calls;
    net.ShowInterstitial("EndLevel", [&](bool shown) { calls.push_back(shown); });
    ASSERT_NE(net.Page(), nullptr);
    EXPECT_EQ(net.Page()->Kind(), Kind::Interstitial);
    EXPECT_EQ(net.Current()->placement, "EndLevel");
    EXPECT_FALSE(net.IsInterstitialReady());  // an ad is on screen
    // Half of the 1 s has passed. The remaining 0.5 s still reads "1", not "0".
    Run(0.5f);
    EXPECT_EQ(net.Page()->CountdownText(), "1");
    EXPECT_FALSE(net.Page()->CloseEnabled());
    net.CloseAd();  // the countdown still runs: ignored
    EXPECT_NE(net.Current(), nullptr);
    EXPECT_TRUE(calls.empty());
    // This completes the 1 s, and the page goes away without any accepted CloseAd() call.
    Run(0.5f);
    EXPECT_EQ(net.Current(), nullptr);
    EXPECT_EQ(net.Page(), nullptr);
    EXPECT_EQ(calls, std::vector<bool>{true});
    // With no ad on screen this must do nothing, above all not run the finished ad's callback
    // again.
    net.CloseAd();
    Run(3.0f);  // the next ad loads; nothing calls back again
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(net.IsInterstitialReady());
}

TEST_F(AdNetworkTest, WindowedInterstitialWaitsForItsCloseButton) {
    AdNetwork& net = LoadedNetwork(/*headless=*/false);  // 5 s, no auto close
    int calls = 0;
    // Adds 1 for true and 100 for false, so the expected total of 1 proves a single call with the
    // right result.
    net.ShowInterstitial("DuringLevel", [&](bool shown) { calls += shown ? 1 : 100; });
    Run(4.0f);
    ASSERT_NE(net.Page(), nullptr);
    EXPECT_EQ(net.Page()->CountdownText(), "1");
    EXPECT_FALSE(net.Page()->CloseEnabled());
    // 5.5 s in all, past the 5 s countdown. The page has to be still there, since in a window the
    // end of the countdown only enables the button.
    Run(1.5f);
    ASSERT_NE(net.Page(), nullptr);
    EXPECT_TRUE(net.Page()->CloseEnabled());
    EXPECT_EQ(calls, 0);
    // The press closes the ad within the call: the callback has run and Page() is null before
    // another frame passes. Don't hold on to the page pointer across it.
    net.Page()->CloseButton()->Press();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(net.Page(), nullptr);
}

TEST_F(AdNetworkTest, RewardedVideoEarnsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool headless;
        float closeAt;  // seconds; < 0: never pressed
        bool earned;
    };
    // The windowed video lasts 8 s, so leaving at 7.0 s earns nothing and leaving at 8.5 s earns
    // the reward. The headless video is still running at 0.5 s and has closed itself by 1.5 s.
    const Case cases[] = {
        {"closed early (headless)", true, 0.5f, false},
        {"watched to the end (auto close)", true, -1.0f, true},
        {"closed early (window)", false, 7.0f, false},
        {"closed after the end (window)", false, 8.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetwork& net = LoadedNetwork(c.headless);
        std::vector<bool> calls;
        net.ShowRewarded("EndLevelMultiplier", [&](bool earned) { calls.push_back(earned); });
        ASSERT_NE(net.Page(), nullptr);
        EXPECT_TRUE(net.Page()->CloseEnabled());  // a rewarded video can always be left
        if (c.closeAt >= 0.0f) {
            Run(c.closeAt);
            // Neither playing nor reaching the end reports a result while the page is open. In the
            // 8.5 s case the reward is already earned, yet the callback waits for the press.
            ASSERT_TRUE(calls.empty());
            net.Page()->CloseButton()->Press();
        } else {
            Run(1.5f);
        }
        EXPECT_EQ(calls, std::vector<bool>{c.earned});
        EXPECT_EQ(net.Page(), nullptr);
        // One more second would reveal a late second callback, for example from a countdown that
        // outlived its page.
        Run(1.0f);
        EXPECT_EQ(calls.size(), 1u);
    }
}

TEST_F(AdNetworkTest, RewardedPageShowsTheCountdownAndProgress) {
    AdNetwork& net = LoadedNetwork(/*headless=*/false);
    net.ShowRewarded("UnlockObject");
    // 8 s less 2.5 s leaves 5.5 s, shown as 6. The next run reaches 8.5 s, where the text changes
    // and the windowed page is still open to be read.
    Run(2.5f);
    EXPECT_EQ(net.Page()->CountdownText(), "Reward in 6 s");
    Run(6.0f);
    EXPECT_EQ(net.Page()->CountdownText(), "Reward earned");
}

TEST_F(AdNetworkTest, FillMissesAreDeterministicForASeed) {
    // The times of every load failure over a minute, for a seed.
    auto failures = [this](uint32_t seed) {
        // Half of the loads miss, and the short delay packs many tries into the minute, so the
        // seed has plenty of outcomes to decide.
        WriteData("ads.json", R"({"fillRate": 0.5, "loadDelay": 1.0})");
        StartEngine(true, seed);
        AdNetwork& net = AdNetwork::Instance();
        std::vector<std::string> seen;
        // Makes one handler per ad kind. An entry reads kind@frame:unit:code, so two lists are
        // equal only if the same failures came on the same frames in the same order.
        auto note = [&seen](const char* kind) {
            return [&seen, kind](const std::string& unit, int code) {
                seen.push_back(std::string(kind) + "@" + std::to_string(Time::frameCount()) + ":" +
                               unit + ":" + std::to_string(code));
            };
        };
        net.OnInterstitialLoadFailed().Subscribe(note("i"));
        net.OnRewardedLoadFailed().Subscribe(note("r"));
        net.OnBannerLoadFailed().Subscribe(note("b"));
        // Showing ads uses them up, so loads keep coming for the whole minute.
        for (int i = 0; i < 60; ++i) {
            Run(1.0f);
            // Readiness is asked first, so a unit whose load missed is left to try again instead
            // of being requested in vain.
            if (net.IsInterstitialReady()) net.ShowInterstitial("x");
            if (net.IsRewardedReady()) net.ShowRewarded("y");
        }
        return seen;
    };
    std::vector<std::string> first = failures(7);
    EXPECT_EQ(failures(7), first);
    EXPECT_NE(failures(8), first);
    // Two empty lists would also compare equal, so this shows that the seed had something to
    // decide. It also guards the front() call below.
    ASSERT_GT(first.size(), 5u);
    EXPECT_NE(first.front().find(":204"), std::string::npos) << first.front();
}

TEST_F(AdNetworkTest, FillRateDecidesEveryLoad) {
    struct Case {
        float fill;
        bool anyReady;
    };
    for (Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
        // std::to_string writes 0.000000 and 1.000000, which are both valid JSON numbers.
        WriteData("ads.json", "{\"fillRate\": " + std::to_string(c.fill) + ", \"loadDelay\": 0.5}");
        StartEngine();
        AdNetwork& net = AdNetwork::Instance();
        std::vector<std::pair<std::string, int>> failures;
        // Subscribed before time runs, as the misses are reported during Run() and the first comes
        // after half a second.
        net.OnInterstitialLoadFailed().Subscribe(
            [&](const std::string& unit, int code) { failures.emplace_back(unit, code); });
        Run(2.0f);
        EXPECT_EQ(net.IsInterstitialReady(), c.anyReady);
        const AdUnit& unit = net.Unit(Kind::Interstitial);
        if (c.anyReady) {
            EXPECT_TRUE(failures.empty());
            // A loaded ad is kept until it is shown, so 2 s with a 0.5 s delay still makes one
            // load, not four.
            EXPECT_EQ(unit.Loads(), 1);
        } else {
            // One try every half second, each a miss reported with the unit and NoFill.
            EXPECT_EQ(failures.size(), 4u);
            EXPECT_EQ(unit.Misses(), 4);
            ASSERT_FALSE(failures.empty());
            EXPECT_EQ(failures[0].first, "stand-in-interstitial-01");
            EXPECT_EQ(failures[0].second, static_cast<int>(AdError::NoFill));
        }
    }
}

TEST_F(AdNetworkTest, ShowingWhatIsNotLoadedFailsOnTheNextFrame) {
    WriteData("ads.json", R"({"fillRate": 1.0, "rewardedAdUnit": "unit-r"})");
    StartEngine();
    AdNetwork& net = AdNetwork::Instance();
    std::vector<std::string> events;
    net.OnRewardedDisplayFailed().Subscribe([&](const std::string& unit, int code) {
        events.push_back(unit + ":" + std::to_string(code));
    });
    std::vector<bool> calls;
    // No time has run since the start, so the load delay has not passed and the request cannot be
    // met.
    net.ShowRewarded("UnlockSkin", [&](bool earned) { calls.push_back(earned); });
    EXPECT_TRUE(calls.empty());  // never inside the call
    EXPECT_EQ(net.Page(), nullptr);
    // A single frame delivers both the callback with false and the display failure event, here
    // with code -1 for an ad that is not loaded.
    Frames(1);
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_EQ(events, std::vector<std::string>{"unit-r:-1"});

    // While one full-screen ad shows, another request fails with AlreadyShowing.
    Run(2.0f);
    net.ShowInterstitial("EndLevel");
    std::vector<int> codes;
    net.OnInterstitialDisplayFailed().Subscribe(
        [&](const std::string&, int code) { codes.push_back(code); });
    // Refused because the first interstitial is still up. One frame is far shorter than its 1 s,
    // so Current() must still hold that first ad afterwards.
    net.ShowInterstitial("EndLevel");
    Frames(1);
    EXPECT_EQ(codes, std::vector<int>{static_cast<int>(AdError::AlreadyShowing)});
    EXPECT_NE(net.Current(), nullptr);
}

TEST_F(AdNetworkTest, NoAdsSettingShowsNothingAtAll) {
    WriteData("ads.json", R"({"noAds": true, "fillRate": 1.0})");
    StartEngine();
    AdNetwork& net = AdNetwork::Instance();
    std::vector<int> codes;
    net.OnInterstitialDisplayFailed().Subscribe(
        [&](const std::string&, int code) { codes.push_back(code); });
    // Asked for before the wait, so a banner that did load would appear by itself and fail the
    // checks below.
    net.ShowBanner();
    // Well over the default 2 s load delay, and every load would fill, so only the noAds setting
    // can keep the units from being ready.
    Run(5.0f);
    EXPECT_FALSE(net.IsInterstitialReady());
    EXPECT_FALSE(net.IsRewardedReady());
    EXPECT_FALSE(net.IsBannerShowing());
    EXPECT_EQ(net.BannerStrip(), nullptr);
    std::vector<bool> calls;
    net.ShowInterstitial("EndLevel", [&](bool shown) { calls.push_back(shown); });
    net.ShowRewarded("EndLevelMultiplier", [&](bool earned) { calls.push_back(earned); });
    Frames(1);
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    // Two requests fail but one code is expected, because only the interstitial's failure event is
    // subscribed to.
    EXPECT_EQ(codes, std::vector<int>{static_cast<int>(AdError::AdsDisabled)});
    EXPECT_EQ(net.Unit(Kind::Banner).GetState(), AdUnit::State::Disabled);
}

TEST_F(AdNetworkTest, BannerShowsOnceLoadedWithItsHeightAndReportsClicks) {
    // One dp is dpi / 160 pixels. 150 px at 480 dpi is therefore 50 dp, and 180 px at 320 dpi is
    // 90 dp. At 160 dpi a strip of 50 dp would be only 50 px, so there the minimum of 50 page
    // units decides and gives 75 px.
    struct Case {
        int width, height;
        float dpi;
        bool tablet;
        float heightPx;
    };
    // 540 x 960 at 160 dpi is 540 dp wide (a phone); 1536 x 2048 at 320 dpi is 768 dp (a tablet).
    // The strip is never lower than 50 page units: 75 px where the pages scale by 1.5.
    for (Case c : {Case{540, 960, 160, false, 75}, Case{1080, 1920, 480, false, 150},
                   Case{1536, 2048, 320, true, 180}}) {
        SCOPED_TRACE(c.width);
        WriteData("ads.json", R"({"fillRate": 1.0, "bannerAdUnit": "unit-b"})");
        StartEngine();
        // Size and density must be in place before the banner appears, as both the tablet choice
        // and the strip's height depend on them.
        Screen::SetSize(c.width, c.height);
        Screen::SetDpi(c.dpi);
        AdNetwork& net = AdNetwork::Instance();
        std::vector<std::string> clicks;
        net.OnBannerClicked().Subscribe([&](const std::string& unit) { clicks.push_back(unit); });
        // The request is remembered: the banner appears when its load completes, with no second
        // ShowBanner() call.
        net.ShowBanner();
        EXPECT_FALSE(net.IsBannerShowing());  // not loaded yet
        Run(2.0f);
        ASSERT_TRUE(net.IsBannerShowing());
        EXPECT_EQ(net.IsTablet(), c.tablet);
        EXPECT_FLOAT_EQ(net.BannerHeight(), c.heightPx);
        ASSERT_NE(net.BannerStrip(), nullptr);
        EXPECT_FLOAT_EQ(net.BannerStrip()->HeightPixels(), c.heightPx);
        // The click event is raised inside Press(), so the list can be checked without running a
        // frame.
        net.BannerStrip()->gameObject().GetComponentInChildren<Button>()->Press();
        EXPECT_EQ(clicks, std::vector<std::string>{"unit-b"});
        net.HideBanner();
        EXPECT_FALSE(net.IsBannerShowing());
        EXPECT_EQ(net.BannerStrip(), nullptr);
        net.ClickBanner();  // no banner, no click
        EXPECT_EQ(clicks.size(), 1u);
    }
}

TEST_F(AdNetworkTest, FullScreenClicksCarryTheAdUnit) {
    AdNetwork& net =
        LoadedNetwork(true, R"(, "interstitialAdUnit": "unit-i", "rewardedAdUnit": "unit-r")");
    std::vector<std::string> clicks;
    net.OnInterstitialClicked().Subscribe(
        [&](const std::string& u) { clicks.push_back("i:" + u); });
    net.OnRewardedClicked().Subscribe([&](const std::string& u) { clicks.push_back("r:" + u); });
    net.ShowInterstitial("EndLevel");
    net.Page()->LearnMoreButton()->Press();
    // Lets the 1 s interstitial close itself. While it was up, the rewarded request would be
    // refused as AlreadyShowing.
    Run(1.0f);
    net.ShowRewarded("UnlockObject");
    net.Page()->LearnMoreButton()->Press();
    EXPECT_EQ(clicks, (std::vector<std::string>{"i:unit-i", "r:unit-r"}));
}

TEST_F(AdNetworkTest, BadSettingsFileIsLoggedAndDefaultsUsed) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // In order: broken JSON, a root that is not an object, a value of the wrong type, and a key in
    // the wrong case. Keys are case-sensitive, so 'fillrate' does not set fillRate.
    const Case cases[] = {
        {"{ fillRate: 0.2", "ads.json: malformed JSON"},
        {"[1, 2]", "ads.json: expected a JSON object"},
        {R"({"fillRate": "high", "loadDelay": 2})", "'fillRate' should be a number"},
        {R"({"fillrate": 0.2})", "unknown key 'fillrate'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, a message left by an earlier case could satisfy the check.
        logs->Clear();
        WriteData("ads.json", c.text);
        StartEngine();
        const AdNetworkSettings& s = AdNetwork::Instance().Settings();
        EXPECT_TRUE(logs->Contains(c.logged));
        // The default 0.9 differs from the 0.2 in two of the files, so a value picked up from a
        // rejected entry would show here.
        EXPECT_FLOAT_EQ(s.fillRate, 0.9f);
        EXPECT_FLOAT_EQ(s.loadDelay, 2.0f);
        EXPECT_FLOAT_EQ(s.interstitialDuration, 5.0f);
        EXPECT_FLOAT_EQ(s.rewardedDuration, 8.0f);
    }
    logs->Clear();
    // A number outside the range is handled differently from a wrong type: it is clamped to the
    // nearest limit, 1.0, and does not fall back to the default 0.9.
    WriteData("ads.json", R"({"fillRate": 1.5})");
    StartEngine();
    EXPECT_FLOAT_EQ(AdNetwork::Instance().Settings().fillRate, 1.0f);
    EXPECT_TRUE(logs->Contains("'fillRate' = 1.5 is outside [0, 1]"));
}

TEST_F(AdNetworkTest, TestSuiteListsTheUnitsAndTheirState) {
    AdNetwork& net = LoadedNetwork();
    net.ShowInterstitial("EndLevel");
    net.ShowTestSuite();
    // One frame is short enough for the interstitial to be still on screen, so its unit is listed
    // as Showing while the other two are Ready.
    Frames(1);
    ASSERT_NE(net.TestSuitePage(), nullptr);
    // A unit is listed as its kind, two spaces and the ad unit in brackets, with the state on the
    // next line. The settings name no units here, so the default names appear.
    std::string listing = net.TestSuitePage()->ListingText();
    EXPECT_NE(listing.find("Interstitial  (stand-in-interstitial-01)\nShowing"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("Rewarded  (stand-in-rewarded-01)\nReady"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("Banner  (stand-in-banner-01)\nReady"), std::string::npos) << listing;
    net.CloseTestSuite();
    EXPECT_EQ(net.TestSuitePage(), nullptr);
}

TEST_F(AdNetworkTest, VerboseLoggingWritesTheNetworksLines) {
    AdNetwork& quiet = LoadedNetwork();
    quiet.ShowInterstitial("EndLevel");
    // Logging is off by default: loading three units and showing one has left no line with the
    // network's tag.
    EXPECT_FALSE(logs->Contains("[AdNetwork]"));
    WriteData("ads.json", R"({"fillRate": 1.0})");
    StartEngine();
    AdNetwork& net = AdNetwork::Instance();
    // Must come before Run(), because the "loaded" line is written when the load completes, 2 s
    // in.
    net.SetVerboseLogging(true);
    Run(2.0f);
    net.ShowInterstitial("EndLevel");
    EXPECT_TRUE(logs->Contains("[AdNetwork] Interstitial loaded (stand-in-interstitial-01)"));
    EXPECT_TRUE(logs->Contains("[AdNetwork] Interstitial shown at placement 'EndLevel'"));
}

}  // namespace
