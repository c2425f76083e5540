/*
 * Exercises the SDK front: its single scene object and the managers for cross promotion, privacy
 * and advertising reached through it. Tests write sdk.json or ads.json, start the engine and call
 * an accessor, which creates the SDK object if the scene has none. Pages are then closed by
 * pressing their buttons or by letting time pass, and the callbacks are counted. Headless pages
 * close themselves unless the settings turn that off.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/pellmark/CrossPromoPage.h"
#include "sdk/pellmark/CrossPromoSquare.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "sdk/pellmark/PellmarkSDKBehaviour.h"
#include "sdk/pellmark/PrivacyFormPage.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using namespace PellmarkSDK;

class PellmarkSDKTest : public SdkTest {
protected:
    // The button of that name under a page.
    static Button* ButtonNamed(Component& page, const std::string& name) {
        // Finds a button by its object name at any depth below the page. The result is null if
        // there is none, so check it where the page might lack the button.
        for (Button* b : page.gameObject().GetComponentsInChildren<Button>())
            if (b->Name() == name) return b;
        return nullptr;
    }
};

TEST_F(PellmarkSDKTest, SetsItselfUpFromItsSceneObjectAndStaysSingle) {
    StartEngine();
    GameObject* host = GameObject::Create("SdkInScene");
    // Adding the component is enough: the instance is set and analytics initialized before any
    // frame runs.
    PellmarkSDKBehaviour* sdk = host->AddComponent<PellmarkSDKBehaviour>();
    EXPECT_EQ(Instance(), sdk);
    EXPECT_EQ(&Advertisement(), &sdk->Advertisement());
    EXPECT_TRUE(AnalyticsService::Instance().IsInitialized());
    GameObject* second = GameObject::Create("SecondSdk");
    second->AddComponent<PellmarkSDKBehaviour>();
    // The duplicate is only queued for destruction, so its pointer can still be read here. The
    // first object stays the instance.
    EXPECT_TRUE(second->IsDestroyQueued());
    EXPECT_TRUE(logs->Contains("a second SDK object 'SecondSdk' is destroyed"));
    EXPECT_EQ(Instance(), sdk);

    // Without an SDK object, the first accessor call makes one.
    StartEngine();
    EXPECT_EQ(Instance(), nullptr);
    CrossPromoManager& promo = CrossPromo();
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(Instance()->gameObject().Name(), "PellmarkSDK");
    EXPECT_EQ(&promo, &CrossPromo());
}

TEST_F(PellmarkSDKTest, CrossPromoInterstitialIsAPageWhoseCloseCallsBackOnce) {
    // Without this the headless page would close itself after 0.5 s, long before the button is
    // pressed.
    WriteData("sdk.json", R"({"autoClose": false})");
    StartEngine();
    CrossPromoManager& promo = CrossPromo();
    int closed = 0;
    promo.ShowInterstitial([&] { ++closed; });
    // The first callback adds 1 and this one 10, so a total of 11 shows that both ran exactly
    // once.
    promo.ShowInterstitial([&] { closed += 10; });  // joins the same close
    ASSERT_NE(promo.InterstitialPage(), nullptr);
    Run(5.0f);
    EXPECT_TRUE(promo.IsInterstitialShowing());
    Button* close = ButtonNamed(*promo.InterstitialPage(), "Close");
    ASSERT_NE(close, nullptr);
    close->Press();
    EXPECT_EQ(closed, 11);
    EXPECT_EQ(promo.InterstitialPage(), nullptr);
    // Nothing is open any more, so this must not run the callbacks again.
    promo.CloseInterstitial();
    Run(1.0f);
    EXPECT_EQ(closed, 11);
}

TEST_F(PellmarkSDKTest, HeadlessCrossPromoClosesByItselfOrAtOnceWhenThereIsNone) {
    struct Case {
        const char* settings;
        int framesToClose;
    };
    // Headless: 0.5 s = 30 frames; without a promotion, the next frame.
    for (Case c : {Case{"{}", 30}, Case{R"({"crossPromoEnabled": false})", 1}}) {
        SCOPED_TRACE(c.settings);
        WriteData("sdk.json", c.settings);
        StartEngine();
        int closed = 0;
        CrossPromo().ShowInterstitial([&] { ++closed; });
        EXPECT_EQ(closed, 0);
        // Stops one frame early, after 29 of 30. In the case without a promotion this is 0 frames,
        // which checks that the callback does not run inside the call itself.
        Frames(c.framesToClose - 1);
        EXPECT_EQ(closed, 0);
        Frames(1);
        EXPECT_EQ(closed, 1);
        Frames(60);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(PellmarkSDKTest, SquareShowsAndHides) {
    StartEngine();
    CrossPromoManager& promo = CrossPromo();
    promo.ShowSquare();
    ASSERT_NE(promo.SquarePage(), nullptr);
    EXPECT_TRUE(promo.IsSquareShowing());
    // Hiding takes the page away at once, with no frame in between.
    promo.HideSquare();
    EXPECT_EQ(promo.SquarePage(), nullptr);
    EXPECT_FALSE(promo.IsSquareShowing());
}

TEST_F(PellmarkSDKTest, PrivacyAnswersComeFromTheSettingsAndTheFormChangesConsent) {
    struct Case {
        const char* settings;
        bool policy;
        bool consent;
        const char* press;
        bool consentAfter;
    };
    // In each case the button pressed reverses the starting consent, so an unchanged answer cannot
    // pass. The empty settings also pin the defaults: a policy applies and consent is not given.
    const Case cases[] = {
        {"{}", true, false, "Accept", true},
        {R"({"countryHasPolicy": false, "userConsent": true})", false, true, "Decline", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteData("sdk.json", c.settings);
        // Windowed, so the form waits for an answer. The 3 s run below confirms that it does not
        // dismiss itself.
        StartEngine(/*headless=*/false);
        PrivacyManager& privacy = Privacy();
        EXPECT_EQ(privacy.CountryHasPolicy(), c.policy);
        EXPECT_EQ(privacy.HasUserConsent(), c.consent);
        int dismissed = 0;
        privacy.ShowPrivacyForm([&] { ++dismissed; });
        ASSERT_NE(privacy.FormPage(), nullptr);
        Run(3.0f);
        EXPECT_EQ(dismissed, 0);
        ButtonNamed(*privacy.FormPage(), c.press)->Press();
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(privacy.HasUserConsent(), c.consentAfter);
        EXPECT_EQ(privacy.FormPage(), nullptr);
    }
}

TEST_F(PellmarkSDKTest, AdvertisementFrontPassesThroughAndReportsTheBanner) {
    WriteData("ads.json", R"({"fillRate": 1.0})");
    StartEngine();
    AdvertisementManager& ads = Advertisement();
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    std::vector<bool> banner;
    // Asked for before the banner has loaded. The callback comes later, once, with true when the
    // banner is up.
    ads.ShowBanner([&](bool shown) { banner.push_back(shown); });
    Run(2.0f);
    // One frame beyond the 2 s load delay, to let the banner's callback arrive.
    Frames(1);
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_EQ(banner, std::vector<bool>{true});
    EXPECT_TRUE(AdNetwork::Instance().IsBannerShowing());

    std::vector<bool> done;
    ads.ShowRewardedVideo("UnlockSkin", [&](bool earned) { done.push_back(earned); });
    EXPECT_FALSE(ads.IsInterstitialAvailable());  // one full-screen ad at a time
    // Enough for the headless video to play out and close itself, which counts as watched to the
    // end.
    Run(1.5f);
    EXPECT_EQ(done, std::vector<bool>{true});

    // Shows no ad. It records an event of kind "sdk" with the placement as its label.
    ads.NotifyRewardedOpportunity("UnlockObject");
    std::vector<AnalyticsEvent> events = AnalyticsService::Instance().SessionEvents();
    // Fatal, because back() on an empty list is undefined behaviour.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "sdk");
    EXPECT_EQ(events.back().name, "RewardedOpportunity");
    EXPECT_EQ(events.back().labels, std::vector<std::string>{"UnlockObject"});

    ads.ShowTestSuite();
    EXPECT_TRUE(AdNetwork::Instance().IsTestSuiteOpen());
}

}  // namespace
