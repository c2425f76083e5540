#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdUnit.h"
#include "sdk/core/SdkRandom.h"

class GameObject;
class AdPage;
class AdBanner;
class AdTestSuitePage;

// The ad-mediation network stand-in: one interstitial, one rewarded and one banner unit that
// load after a delay with a fill rate (seeded draws), and ads that show on screen as pages of
// their own (a full-screen interstitial card with a countdown and a close button, a rewarded
// page that earns its reward only when watched to the end, a banner strip at the bottom).
// Settings come from "ads.json" in the data folder (AdNetworkSettings).
//
// It is an engine module, one per engine, created on first use; its clock advances at the
// start of every frame (unscaled frame time, so headless runs with a fixed frame time are
// deterministic), which is also when completions and notifications are delivered: everything
// runs on the main loop. Completion callbacks run exactly once.
class AdNetwork : public EngineModule {
public:
    // The full-screen ad on screen.
    struct FullScreenAd {
        AdUnit::Kind kind = AdUnit::Kind::Interstitial;
        std::string adUnit;
        std::string placement;
        // Seconds on screen so far, and the seconds it must stay (interstitial) or play to earn
        // its reward (rewarded).
        float elapsed = 0.0f;
        float duration = 0.0f;

        // True once the duration has passed (close enabled / reward earned).
        bool TimeUp() const { return elapsed >= duration - 1e-4f; }
        // Whole seconds left of the countdown, rounded up (0 once the time is up).
        int SecondsLeft() const;
    };
    // Runs once when a show request ends: true when an interstitial was shown and closed, or
    // when a rewarded video earned its reward.
    using Completion = std::function<void(bool)>;

    // Loads the settings, seeds the draws and starts loading every unit.
    AdNetwork();
    ~AdNetwork() override;

    // The network of the current engine (created on first use).
    static AdNetwork& Instance();

    // The settings in use.
    const AdNetworkSettings& Settings() const { return _settings; }
    // The unit of a kind.
    const AdUnit& Unit(AdUnit::Kind kind) const;

    // True when an interstitial is loaded and no full-screen ad is on screen.
    bool IsInterstitialReady() const;
    // True when a rewarded video is loaded and no full-screen ad is on screen.
    bool IsRewardedReady() const;
    // Shows the loaded interstitial for the placement; onClosed(true) when it closes. When none
    // can show, a display failure is reported and onClosed(false) runs, both on the next frame.
    void ShowInterstitial(const std::string& placement, Completion onClosed = {});
    // Shows the loaded rewarded video; onClosed(earned) when it closes. When none can show, a
    // display failure is reported and onClosed(false) runs, both on the next frame.
    void ShowRewarded(const std::string& placement, Completion onClosed = {});
    // The full-screen ad on screen, or null.
    const FullScreenAd* Current() const { return _current ? &*_current : nullptr; }
    // The close button of the full-screen ad: closes it (ignored while an interstitial's
    // countdown runs). A rewarded video closed before its time is up earns nothing.
    void CloseAd();
    // A tap on the full-screen ad's body: reports a click with its ad unit.
    void ClickAd();

    // Asks for the banner: it shows as soon as a banner ad is loaded, and stays until hidden.
    void ShowBanner();
    // Removes the banner (a new one loads in the background).
    void HideBanner();
    // True while the banner strip is on screen.
    bool IsBannerShowing() const;
    // True while the banner is asked for (shown or waiting for a load).
    bool IsBannerRequested() const { return _bannerRequested; }
    // The banner strip's height in pixels: its height in dp (50 phone, 90 tablet) x density.
    float BannerHeight() const;
    // A tap on the banner: reports a click with its ad unit.
    void ClickBanner();

    // True on a tablet: the settings' answer, else a smallest screen side of 600 dp or more.
    bool IsTablet() const;
    // Pixels per density-independent pixel of the screen.
    float ScreenDensity() const;
    // Turns the network's own information lines (loads, fills, shows) on or off.
    void SetVerboseLogging(bool on) { _verbose = on; }
    bool VerboseLogging() const { return _verbose; }

    // Opens the test suite page that lists the ad units and their state.
    void ShowTestSuite();
    // Closes the test suite page.
    void CloseTestSuite();
    bool IsTestSuiteOpen() const { return _testSuiteOpen; }

    // The ads' root object (pages live under it); made on first use, kept across scenes.
    GameObject* Root();
    // The page of the full-screen ad on screen, the banner strip and the test suite page, or
    // null while not shown.
    AdPage* Page() const;
    AdBanner* BannerStrip() const;
    AdTestSuitePage* TestSuitePage() const;

    // Clicks (ad unit id).
    Event<const std::string&>& OnBannerClicked() { return _bannerClicked; }
    Event<const std::string&>& OnInterstitialClicked() { return _interstitialClicked; }
    Event<const std::string&>& OnRewardedClicked() { return _rewardedClicked; }
    // Failures (ad unit id, error code as an int, see AdError).
    Event<const std::string&, int>& OnBannerLoadFailed() { return _bannerLoadFailed; }
    Event<const std::string&, int>& OnInterstitialLoadFailed() { return _interstitialLoadFailed; }
    Event<const std::string&, int>& OnInterstitialDisplayFailed() {
        return _interstitialDisplayFailed;
    }
    Event<const std::string&, int>& OnRewardedLoadFailed() { return _rewardedLoadFailed; }
    Event<const std::string&, int>& OnRewardedDisplayFailed() { return _rewardedDisplayFailed; }

    // Advances loads and the ad on screen by the frame's unscaled time; delivers what is due.
    void Input() override;
    int Order() const override { return 100; }

private:
    AdUnit& UnitOf(AdUnit::Kind kind);
    bool AutoClose() const;
    float DurationOf(AdUnit::Kind kind) const;
    void Show(AdUnit::Kind kind, const std::string& placement, Completion onClosed);
    // Ends the full-screen ad and runs its completion with the result.
    void Finish(bool result);
    void ReportLoadFailure(AdUnit& unit);
    void ReportDisplayFailure(AdUnit::Kind kind, AdError error, Completion onClosed);
    void AdvanceUnits(float dt);
    void SyncBanner();
    void SyncPages();
    void Verbose(const std::string& line) const;

    AdNetworkSettings _settings;
    bool _headless = false;
    SdkRandom _random;
    std::vector<AdUnit> _units;
    std::optional<FullScreenAd> _current;
    Completion _onClosed;
    bool _bannerRequested = false;
    bool _testSuiteOpen = false;
    bool _verbose = false;
    // Deliveries due at the start of the next frame.
    std::vector<std::function<void()>> _due;
    Ref<GameObject> _root;
    Ref<AdPage> _page;
    Ref<AdBanner> _banner;
    Ref<AdTestSuitePage> _testSuite;
    Event<const std::string&> _bannerClicked;
    Event<const std::string&> _interstitialClicked;
    Event<const std::string&> _rewardedClicked;
    Event<const std::string&, int> _bannerLoadFailed;
    Event<const std::string&, int> _interstitialLoadFailed;
    Event<const std::string&, int> _interstitialDisplayFailed;
    Event<const std::string&, int> _rewardedLoadFailed;
    Event<const std::string&, int> _rewardedDisplayFailed;
};
