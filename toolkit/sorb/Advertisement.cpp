/*
 * Puts banners, interstitials and rewarded videos behind one component that adds pacing,
 * analytics, scene events and a loading cover to the SDK calls. Update polls the SDK and copies
 * its answers into the availability flags that the Show methods test, raising an event on each
 * change. A shown ad shares one run-once callback between the SDK's completion and the cover, so
 * the caller continues once. Completed ads set lastAdsAt, from which the wait before the next
 * interstitial is counted. Awake applies the build type before Start runs Initialize, and
 * OnDestroy undoes the network subscriptions.
 */
#include "toolkit/sorb/Advertisement.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "toolkit/core/BuildSetting.h"
#include "toolkit/core/RunState.h"
#include "toolkit/core/WallClock.h"
#include "toolkit/menus/SafeArea.h"
#include "toolkit/remote_config/RemoteConfigRegistry.h"

namespace PellmarkTools::SorbManager {

RUBBLE_REGISTER_COMPONENT(Advertisement, Core::DesignPatterns::SingletonBase, [](TypeInfo& t) {
    t.Field("showBannerAtStart", &Advertisement::showBannerAtStart)
        .Field("showBannerAtStartDelay", &Advertisement::showBannerAtStartDelay)
        .Field("showBannerRetryEvery", &Advertisement::showBannerRetryEvery)
        .Field("showBannerRetryMax", &Advertisement::showBannerRetryMax)
        .Field("sendEvent", &Advertisement::sendEvent)
        .Field("displayBackgroundForAds", &Advertisement::displayBackgroundForAds)
        .Field("autoAds", &Advertisement::autoAds)
        .Field("autoAdsPlacement", &Advertisement::autoAdsPlacement)
        .Field("debugEnableLog", &Advertisement::debugEnableLog)
        .Field("debugShowDebugger", &Advertisement::debugShowDebugger)
        .Field("debugNoAds", &Advertisement::debugNoAds);
})

namespace {

using Core::BuildHelpers::BuildSetting;
using Core::BuildHelpers::BuildTypes;
using EasyRemoteConfigs::RemoteConfigRegistry;

// The declarations are chained with &&, so one that returns false keeps those after it from
// running.
[[maybe_unused]] const bool kRemoteSettings =
    RemoteConfigRegistry::Declare("InterEvery", "Minimal time before interstitial",
                                  &Advertisement::showAdsEvery) &&
    RemoteConfigRegistry::Declare("AutoAds", "Enable auto ads", &Advertisement::autoAdsEnable) &&
    RemoteConfigRegistry::Declare("AutoAdsEvery", "Minimal afk time before an auto ads start",
                                  &Advertisement::autoAdsEvery) &&
    RemoteConfigRegistry::Declare("AutoAdsForce", "Force no sleep when auto ads are enabled",
                                  &Advertisement::autoAdsForceNoSleep);

// These settings are static and outlive any one component. A remote setting added above needs a
// line here too, or its value would carry over past a reset.
[[maybe_unused]] const bool kResetRegistered = Core::RunState::OnReset([] {
    Advertisement::showAdsEvery = 30;
    Advertisement::autoAdsEnable = true;
    Advertisement::autoAdsEvery = 30;
    Advertisement::autoAdsForceNoSleep = true;
});

// A caller's callback that runs at most once, shared by the ad's completion and the cover.
template <typename Fn>
struct OnceCallback {
    Fn fn;
    bool done = false;

    template <typename... Args>
    void Run(Args... args) {
        if (done) return;
        // Marked before the call, so a callback that leads back into Run cannot run twice. Both
        // holders share one object through a shared_ptr and therefore see the same flag.
        done = true;
        if (fn) fn(args...);
    }
};

}  // namespace

void Advertisement::Initialize() {
    if (_initialized) {
        Log::Warning("Advertisement: Initialize runs once; this call is ignored.");
        return;
    }
    _initialized = true;
    // The cover is looked up once. Where none is found, the Show methods simply skip it.
    if (displayBackgroundForAds)
        loadingAdsBackground =
            gameObject().GetComponentInChildren<Advertisements::LoadingAdsBackground>(true);
    // Counting starts at initialization, so the first unforced interstitial also waits out
    // showAdsEvery.
    lastAdsAt = AdsTime();
    if (showBannerAtStart) StartRoutine(BannerLoop());
    SubscribeMediation();
}

void Advertisement::ShowBanner(bool _force) {
    // isBannerDisplayed is the state last published by Update, while bIsBannerDisplayed is the one
    // asked for. _force asks the SDK again for a banner already marked as shown.
    if (debugNoAds || (!_force && isBannerDisplayed)) return;
    AdsManagerDebug("[Banner] Show");
    if (sendEvent && !_force) Send("AdsEstimation:Banner:Show");
    PellmarkSDK::Advertisement().ShowBanner();
    // Only the wish is recorded here; the next Update raises the event and adjusts the safe area.
    bIsBannerDisplayed = true;
}

void Advertisement::HideBanner() {
    if (debugNoAds || !isBannerDisplayed) return;
    AdsManagerDebug("[Banner] Hide");
    Send("AdsEstimation:Banner:Hide");
    PellmarkSDK::Advertisement().HideBanner();
    bIsBannerDisplayed = false;
}

void Advertisement::ShowInterstitial(Callback _callback) {
    // The short forms are unforced and so keep to the showAdsEvery interval.
    ShowInterstitial(false, kUndefinedPlacement, std::move(_callback));
}

void Advertisement::ShowInterstitial(const std::string& _placement, Callback _callback) {
    ShowInterstitial(false, _placement, std::move(_callback));
}

void Advertisement::ShowInterstitial(bool _force, const std::string& _placement,
                                     Callback _callback) {
    // _force skips the interval but not the availability test. With lastAdsAt 1000 and
    // showAdsEvery 30, second 1030 is still refused and 1031 passes. A refused call runs the
    // callback at once, so a caller waiting to go on is not held up.
    if (debugNoAds || !isInterstitialAvailable ||
        (!_force && lastAdsAt + showAdsEvery >= AdsTime())) {
        if (_callback) _callback();
        return;
    }
    AdsManagerDebug("[Interstitial] Show -> PLACEMENT " + _placement);
    Send("AdsEstimation:Interstitial:Show");
    Send("AdsEstimation:Interstitial:Placement:" + _placement + ":Show");
    auto caller =
        std::make_shared<OnceCallback<Callback>>(OnceCallback<Callback>{std::move(_callback)});
    // The ad may end after this component is gone. The Ref then yields null, and the completion
    // returns without touching anything.
    Ref<Advertisement> self(this);
    PellmarkSDK::Advertisement().ShowInterstitial(_placement, [self, caller, _placement](bool) {
        Advertisement* ads = self.Get();
        if (!ads) return;
        ads->AdsManagerDebug("[Interstitial] Completed -> PLACEMENT " + _placement);
        // The interval runs from the end of an ad, not from its start.
        ads->lastAdsAt = AdsTime();
        ads->OnInterstitialHide.Invoke();
        caller->Run();
        if (auto* cover = ads->loadingAdsBackground.Get()) cover->Deactivate();
        ads->Send("AdsEstimation:Interstitial:Completed");
        ads->Send("AdsEstimation:Interstitial:Placement:" + _placement + ":Completed");
    });
    // The cover gets a second way to release the caller. Whichever of the two comes first runs the
    // callback, and the other does nothing.
    if (auto* cover = loadingAdsBackground.Get()) cover->Activate([caller] { caller->Run(); });
    OnInterstitialShow.Invoke();
}

void Advertisement::ProposeRewardedVideo(const std::string& _placement) {
    AdsManagerDebug("[Rewarded] Propose -> PLACEMENT " + _placement);
    // With sendEvent off the SDK is not told of the opportunity either, not just the analytics.
    if (!sendEvent) return;
    PellmarkSDK::Advertisement().NotifyRewardedOpportunity(_placement);
    Send("AdsEstimation:Rewarded:Propose");
    Send("AdsEstimation:Rewarded:Placement:" + _placement + ":Propose");
}

void Advertisement::ShowRewardedVideo(RewardCallback _callback) {
    ShowRewardedVideo(kUndefinedPlacement, std::move(_callback));
}

void Advertisement::ShowRewardedVideo(const std::string& _placement, RewardCallback _callback) {
    if (debugNoAds) {
        // With ads turned off the reward is granted at once, so the features behind rewarded
        // videos can still be used.
        if (_callback) _callback(true);
        return;
    }
    if (!isRewardedVideoAvailable) {
        // No video means no reward, but the caller still gets an answer.
        if (_callback) _callback(false);
        return;
    }
    AdsManagerDebug("[Rewarded] Show -> PLACEMENT " + _placement);
    Send("AdsEstimation:Rewarded:Show");
    Send("AdsEstimation:Rewarded:Placement:" + _placement + ":Show");
    auto caller = std::make_shared<OnceCallback<RewardCallback>>(
        OnceCallback<RewardCallback>{std::move(_callback)});
    Ref<Advertisement> self(this);
    PellmarkSDK::Advertisement().ShowRewardedVideo(
        _placement, [self, caller, _placement](bool earned) {
            Advertisement* ads = self.Get();
            if (!ads) return;
            ads->AdsManagerDebug((earned ? "[Rewarded] Completed -> PLACEMENT "
                                         : "[Rewarded] Cancelled -> PLACEMENT ") +
                                 _placement);
            // A rewarded video delays the next interstitial too.
            ads->lastAdsAt = AdsTime();
            ads->OnRewardedHide.Invoke();
            // The result has to reach the caller before the cover is taken down. The cover's own
            // callback passes false, and the first call wins, so a later one cannot replace an
            // earned reward.
            caller->Run(earned);
            if (auto* cover = ads->loadingAdsBackground.Get()) cover->Deactivate();
            // For an earned video at placement "Shop" the second event is
            // "AdsEstimation:Rewarded:Placement:Shop:Completed".
            const char* outcome = earned ? "Completed" : "Cancelled";
            ads->Send(std::string("AdsEstimation:Rewarded:") + outcome);
            ads->Send("AdsEstimation:Rewarded:Placement:" + _placement + ":" + outcome);
        });
    // If the cover releases the caller first, the answer is false and a later result no longer
    // reaches the callback.
    if (auto* cover = loadingAdsBackground.Get()) cover->Activate([caller] { caller->Run(false); });
    OnRewardedShow.Invoke();
}

void Advertisement::SetAutoAds(bool _value, const std::string& _placement) {
    autoAds = _value;
    autoAdsPlacement = _placement;
    // Turning auto ads on restarts the idle time, so a full autoAdsEvery passes before the first
    // one.
    if (_value) autoAdsLastInteraction = Time::time();
}

// Ad intervals use whole wall-clock seconds, while the idle time of auto ads uses Time::time().
// The two must not be mixed in one comparison.
int64_t Advertisement::AdsTime() {
    return Core::WallClock::UnixSeconds();
}

void Advertisement::AdsManagerDebug(const std::string& _value) {
    if (debugEnableLog) Log::Info(kDebugPrefix + _value);
}

void Advertisement::OnApplicationFocus(bool focused) {
    // Coming back to the app counts as an interaction; losing focus changes nothing.
    if (focused) autoAdsLastInteraction = Time::time();
}

void Advertisement::Awake() {
    Singleton::Awake();
    // Singleton::Awake may have queued this object for destruction, in which case the build
    // settings are not applied to it.
    if (IsDestroyQueued()) return;
    const BuildSetting* settings = BuildSetting::Instance();
    // Without settings, or with a build type not listed below, the log and no-ads values set in
    // the scene stay.
    if (!settings) return;
    switch (settings->BuildType()) {
        case BuildTypes::Development:
            debugEnableLog = true;
            debugNoAds = false;
            break;
        // With debugNoAds on, no ad is requested: interstitial callbacks run at once and rewarded
        // ones report an earned video.
        case BuildTypes::UA:
            debugEnableLog = false;
            debugNoAds = true;
            break;
        case BuildTypes::SoftLaunch:
        case BuildTypes::Launch:
            debugEnableLog = false;
            debugNoAds = false;
            break;
        default:
            break;
    }
}

void Advertisement::Start() {
    // Initialize may already have been called from elsewhere; testing first avoids its warning.
    if (!_initialized) Initialize();
}

void Advertisement::Update() {
    // A banner change is published here, one Update after the request at the latest, so listeners
    // hear of it from one place.
    if (isBannerDisplayed != bIsBannerDisplayed) {
        isBannerDisplayed = bIsBannerDisplayed;
        if (isBannerDisplayed) {
            AdsManagerDebug("[Banner] Shown");
            OnBannerDisplayed.Invoke();
            // The strip's own height in pixels, so the safe area clears exactly what it covers.
            Menus::Utils::SafeArea::AdsHeightChanged(AdNetwork::Instance().BannerHeight());
        } else {
            AdsManagerDebug("[Banner] Hidden");
            OnBannerNotDisplayed.Invoke();
        }
    }

    PellmarkSDK::AdvertisementManager& front = PellmarkSDK::Advertisement();
    bIsInterstitialAvailable = front.IsInterstitialAvailable();
    if (bIsInterstitialAvailable != isInterstitialAvailable) {
        // The flag changes before the event is raised, so a listener that calls ShowInterstitial
        // right away passes the availability test. The rewarded flag below follows the same order.
        isInterstitialAvailable = bIsInterstitialAvailable;
        AdsManagerDebug(isInterstitialAvailable ? "[Interstitial] Available"
                                                : "[Interstitial] Not Available");
        (isInterstitialAvailable ? OnInterstitialAvailable : OnInterstitialNotAvailable).Invoke();
    }

    bIsRewardedVideoAvailable = front.IsRewardedVideoAvailable();
    if (bIsRewardedVideoAvailable != isRewardedVideoAvailable) {
        isRewardedVideoAvailable = bIsRewardedVideoAvailable;
        AdsManagerDebug(isRewardedVideoAvailable ? "[Rewarded] Available"
                                                 : "[Rewarded] Not Available");
        (isRewardedVideoAvailable ? OnRewardedVideoAvailable : OnRewardedVideoNotAvailable)
            .Invoke();
    }

    // Both clocks must have run out. With the last interaction at 100 and autoAdsEvery 30, the
    // idle time must pass 130; with lastAdsAt 1000 and showAdsEvery 30, the wall clock must reach
    // 1031. The interval is tested here because the forced call below skips it.
    if (autoAdsEnable && autoAds && !autoAdsDisplayed && isInterstitialAvailable &&
        Time::time() > autoAdsLastInteraction + static_cast<float>(autoAdsEvery) &&
        lastAdsAt + showAdsEvery < AdsTime()) {
        // Set before the call because ShowInterstitial can run the callback immediately, for
        // example with debugNoAds. Set afterwards, the flag would stay true and block later auto
        // ads.
        autoAdsDisplayed = true;
        Ref<Advertisement> self(this);
        ShowInterstitial(true, autoAdsPlacement, [self] {
            if (Advertisement* ads = self.Get()) {
                // The end of the ad opens the way for the next one and starts a new idle period.
                ads->autoAdsDisplayed = false;
                ads->autoAdsLastInteraction = Time::time();
            }
        });
    }
}

void Advertisement::OnDestroy() {
    // The network holds this object as a subscriber, so the links are removed before the base
    // class tears it down.
    UnsubscribeMediation();
    Singleton::OnDestroy();
}

Routine Advertisement::BannerLoop() {
    co_await WaitForSecondsRealtime{showBannerAtStartDelay};
    // The first try is unforced and so the only one here that can send the Show event; the forced
    // repeats below send none.
    ShowBanner(false);
    for (int tries = 0;;) {
        co_await WaitForSeconds{showBannerRetryEvery};
        ++tries;
        ShowBanner(true);
        // The count is tested after the show, so a showBannerRetryMax of 3 gives four forced
        // repeats before the loop ends, and 0 gives one.
        if (static_cast<float>(tries) > showBannerRetryMax) co_return;
    }
}

void Advertisement::Send(const std::string& name) const {
    // The one gate for analytics: callers may call Send without testing sendEvent themselves.
    if (sendEvent) AnalyticsService::Instance().NewDesignEvent(name);
}

// Each subscription needs its matching Unsubscribe in UnsubscribeMediation with the same method,
// or the network would keep calling a destroyed component.
void Advertisement::SubscribeMediation() {
    AdNetwork& network = AdNetwork::Instance();
    network.OnBannerClicked().Subscribe(this, &Advertisement::BannerClicked);
    network.OnInterstitialClicked().Subscribe(this, &Advertisement::InterstitialClicked);
    network.OnRewardedClicked().Subscribe(this, &Advertisement::RewardedClicked);
    network.OnBannerLoadFailed().Subscribe(this, &Advertisement::BannerLoadFailed);
    network.OnInterstitialLoadFailed().Subscribe(this, &Advertisement::InterstitialLoadFailed);
    network.OnInterstitialDisplayFailed().Subscribe(this,
                                                    &Advertisement::InterstitialDisplayFailed);
    network.OnRewardedLoadFailed().Subscribe(this, &Advertisement::RewardedLoadFailed);
    network.OnRewardedDisplayFailed().Subscribe(this, &Advertisement::RewardedDisplayFailed);
    _mediationSubscribed = true;
}

void Advertisement::UnsubscribeMediation() {
    // Nothing is undone when Initialize never ran, and the engine is tested before
    // Engine::Current() is used.
    if (!_mediationSubscribed || !Engine::HasCurrent()) return;
    // Cleared first, so a second call returns at once.
    _mediationSubscribed = false;
    // The network may already be gone when the engine shuts down.
    AdNetwork* network = Engine::Current().FindModule<AdNetwork>();
    if (!network) return;
    network->OnBannerClicked().Unsubscribe(this, &Advertisement::BannerClicked);
    network->OnInterstitialClicked().Unsubscribe(this, &Advertisement::InterstitialClicked);
    network->OnRewardedClicked().Unsubscribe(this, &Advertisement::RewardedClicked);
    network->OnBannerLoadFailed().Unsubscribe(this, &Advertisement::BannerLoadFailed);
    network->OnInterstitialLoadFailed().Unsubscribe(this, &Advertisement::InterstitialLoadFailed);
    network->OnInterstitialDisplayFailed().Unsubscribe(this,
                                                       &Advertisement::InterstitialDisplayFailed);
    network->OnRewardedLoadFailed().Unsubscribe(this, &Advertisement::RewardedLoadFailed);
    network->OnRewardedDisplayFailed().Unsubscribe(this, &Advertisement::RewardedDisplayFailed);
}

void Advertisement::BannerClicked(const std::string& adUnit) {
    // The ad unit goes to the log only; the analytics event counts clicks without it. The other
    // two click handlers do the same.
    AdsManagerDebug("[Banner] Click -> " + adUnit);
    Send("AdsEstimation:Banner:Click");
}

void Advertisement::InterstitialClicked(const std::string& adUnit) {
    AdsManagerDebug("[Interstitial] Click -> " + adUnit);
    Send("AdsEstimation:Interstitial:Click");
}

void Advertisement::RewardedClicked(const std::string& adUnit) {
    AdsManagerDebug("[Rewarded] Click -> " + adUnit);
    Send("AdsEstimation:Rewarded:Click");
}

void Advertisement::BannerLoadFailed(const std::string& adUnit, int error) {
    // For unit "abc" and error 3 the line reads "[Banner] LoadFailed -> ID : abc -> ERROR : 3".
    // The failure handlers only log; availability is picked up by the polling in Update.
    AdsManagerDebug(Format("[Banner] LoadFailed -> ID : {0} -> ERROR : {1}", adUnit, error));
}

void Advertisement::InterstitialLoadFailed(const std::string& adUnit, int error) {
    AdsManagerDebug(Format("[Interstitial] LoadFailed -> ID : {0} -> ERROR : {1}", adUnit, error));
}

void Advertisement::InterstitialDisplayFailed(const std::string& adUnit, int error) {
    // A waiting caller is not released here. That is left to the completion passed to the SDK or
    // to the cover's callback.
    AdsManagerDebug(
        Format("[Interstitial] DisplayFailed -> ID : {0} -> ERROR : {1}", adUnit, error));
}

void Advertisement::RewardedLoadFailed(const std::string& adUnit, int error) {
    AdsManagerDebug(Format("[Rewarded] LoadFailed -> ID : {0} -> ERROR : {1}", adUnit, error));
}

void Advertisement::RewardedDisplayFailed(const std::string& adUnit, int error) {
    // No reward is refused or granted here either; the caller's answer comes by the same two ways
    // as for an interstitial.
    AdsManagerDebug(Format("[Rewarded] DisplayFailed -> ID : {0} -> ERROR : {1}", adUnit, error));
}

}  // namespace PellmarkTools::SorbManager
