#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "toolkit/core/Singleton.h"
#include "toolkit/sorb/LoadingAdsBackground.h"

namespace PellmarkTools::SorbManager {

// The one place through which the game shows ads, over the maker's SDK front
// (PellmarkSDK::Advertisement()) and the ad-mediation network underneath it. It turns the SDK's
// availability into change notifications (polled every frame), paces interstitials (at least
// showAdsEvery seconds after the end of the last ad), shows and retries the banner, wraps
// rewarded videos with a completion callback, covers the screen while an ad plays
// (LoadingAdsBackground) and sends the "AdsEstimation:" analytics design events. Debug lines
// start with "[EasySorbAdvertisement] " and are written only when debugEnableLog is set, which
// the build type decides (Development builds). Initialize runs once, when the scene starts.
// A toolkit singleton with the default modes.
class Advertisement : public Core::DesignPatterns::Singleton<Advertisement> {
    RUBBLE_COMPONENT(Advertisement)

public:
    using Callback = std::function<void()>;
    using RewardCallback = std::function<void(bool)>;

    // The prefix of every debug line.
    static constexpr const char* kDebugPrefix = "[EasySorbAdvertisement] ";
    // The placement of calls that name none.
    static constexpr const char* kUndefinedPlacement = "Undefined";

    // Finds the cover, starts the pacing clock (no interstitial in the first showAdsEvery
    // seconds), starts the banner loop and subscribes the mediation notifications. Runs once;
    // later calls are ignored.
    void Initialize();
    // Requests the banner; a forced request re-sends it even when the banner is shown.
    void ShowBanner(bool _force);
    // Removes the banner.
    void HideBanner();
    // Shows an interstitial for the "Undefined" placement, not forced.
    void ShowInterstitial(Callback _callback);
    // Shows an interstitial for the placement, not forced.
    void ShowInterstitial(const std::string& _placement, Callback _callback);
    // Shows an interstitial when ads are on, one is available and (unless forced) the pacing
    // allows it; otherwise calls the callback at once. The callback runs at most once: when the
    // ad closes or when the cover's close button is pressed, whichever comes first.
    void ShowInterstitial(bool _force, const std::string& _placement, Callback _callback);
    // Reports the offer of a rewarded video at the placement.
    void ProposeRewardedVideo(const std::string& _placement);
    // Plays a rewarded video for the "Undefined" placement.
    void ShowRewardedVideo(RewardCallback _callback);
    // Plays a rewarded video; the callback gets true when the reward was earned, false at once
    // when none is available or when the cover is closed first; true at once when ads are off
    // (debugNoAds). It runs at most once.
    void ShowRewardedVideo(const std::string& _placement, RewardCallback _callback);
    // Switches automatic interstitials on idle, with their placement.
    void SetAutoAds(bool _value, const std::string& _placement);
    // The current Unix time in whole seconds, UTC (the run's wall clock).
    static int64_t AdsTime();
    // Writes a debug line ("[EasySorbAdvertisement] " + value) when debugEnableLog is set.
    void AdsManagerDebug(const std::string& _value);

    // The banner state last reported.
    bool IsBannerDisplayed() const { return isBannerDisplayed; }
    // The interstitial availability last reported.
    bool IsInterstitialAvailable() const { return isInterstitialAvailable; }
    // The rewarded availability last reported.
    bool IsRewardedVideoAvailable() const { return isRewardedVideoAvailable; }
    // True when no ads are shown at all (a UA build).
    bool DebugNoAds() const { return debugNoAds; }
    // The cover found at Initialize, or null.
    Advertisements::LoadingAdsBackground* Background() const { return loadingAdsBackground.Get(); }

    bool showBannerAtStart = true;
    // Seconds of real time before the banner loop starts.
    float showBannerAtStartDelay = 5.0f;
    // Seconds of game time between banner retries.
    float showBannerRetryEvery = 15.0f;
    // Retries after which the banner loop stops.
    float showBannerRetryMax = std::numeric_limits<float>::infinity();
    // Send the analytics events (and the rewarded offers to the SDK front).
    bool sendEvent = true;
    // Look for a cover among the children at Initialize.
    bool displayBackgroundForAds = true;

    bool isBannerDisplayed = false;
    bool bIsBannerDisplayed = false;
    Event<> OnBannerDisplayed;
    Event<> OnBannerNotDisplayed;

    bool isInterstitialAvailable = false;
    bool bIsInterstitialAvailable = false;
    Event<> OnInterstitialAvailable;
    Event<> OnInterstitialNotAvailable;
    Event<> OnInterstitialShow;
    Event<> OnInterstitialHide;

    bool isRewardedVideoAvailable = false;
    bool bIsRewardedVideoAvailable = false;
    Event<> OnRewardedVideoAvailable;
    Event<> OnRewardedVideoNotAvailable;
    Event<> OnRewardedShow;
    Event<> OnRewardedHide;

    // Minimum seconds between the end of an ad and the next interstitial (remote "InterEvery").
    static inline int showAdsEvery = 30;
    // Unix seconds when the last interstitial or rewarded video ended, or of Initialize.
    int64_t lastAdsAt = 0;
    Ref<Advertisements::LoadingAdsBackground> loadingAdsBackground;

    bool autoAds = false;
    std::string autoAdsPlacement = "undefined";
    // Master switch of automatic interstitials (remote "AutoAds").
    static inline bool autoAdsEnable = true;
    // Idle seconds before an automatic interstitial (remote "AutoAdsEvery").
    static inline int autoAdsEvery = 30;
    // Game-clock seconds of the last interaction.
    float autoAdsLastInteraction = 0.0f;
    bool autoAdsDisplayed = false;
    // Keep the screen awake while automatic ads are on (remote "AutoAdsForce").
    static inline bool autoAdsForceNoSleep = true;

    bool debugEnableLog = false;
    bool debugShowDebugger = false;
    bool debugNoAds = false;

    void OnApplicationFocus(bool focused) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The banner loop: the first request after the start delay, then forced retries.
    Routine BannerLoop();
    // Sends a design event when sendEvent is set.
    void Send(const std::string& name) const;
    void SubscribeMediation();
    void UnsubscribeMediation();
    void BannerClicked(const std::string& adUnit);
    void InterstitialClicked(const std::string& adUnit);
    void RewardedClicked(const std::string& adUnit);
    void BannerLoadFailed(const std::string& adUnit, int error);
    void InterstitialLoadFailed(const std::string& adUnit, int error);
    void InterstitialDisplayFailed(const std::string& adUnit, int error);
    void RewardedLoadFailed(const std::string& adUnit, int error);
    void RewardedDisplayFailed(const std::string& adUnit, int error);

    bool _initialized = false;
    bool _mediationSubscribed = false;
};

}  // namespace PellmarkTools::SorbManager
