/*
 * Forwards ad requests to the ad network and keeps only the banner completions itself.
 * Interstitial and rewarded completions move into the network along with their request. Banner
 * completions wait in a list until Update sees the outcome or HideBanner ends the wait with false.
 */
#include "sdk/pellmark/AdvertisementManager.h"

#include <utility>

#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"

namespace PellmarkSDK {

bool AdvertisementManager::IsInterstitialAvailable() const {
    return AdNetwork::Instance().IsInterstitialReady();
}

bool AdvertisementManager::IsRewardedVideoAvailable() const {
    return AdNetwork::Instance().IsRewardedReady();
}

void AdvertisementManager::ShowInterstitial(const std::string& placementName, Completion onDone) {
    AdNetwork::Instance().ShowInterstitial(placementName, std::move(onDone));
}

void AdvertisementManager::ShowRewardedVideo(const std::string& placementName,
                                             Completion rewardedFinished) {
    AdNetwork::Instance().ShowRewarded(placementName, std::move(rewardedFinished));
}

void AdvertisementManager::ShowBanner(Completion onDone) {
    AdNetwork::Instance().ShowBanner();
    // An empty completion is not queued, because calling an empty std::function throws.
    if (onDone) _bannerWaiting.push_back(std::move(onDone));
}

void AdvertisementManager::HideBanner() {
    AdNetwork::Instance().HideBanner();
    FinishBannerRequests(false);
}

void AdvertisementManager::NotifyRewardedOpportunity(const std::string& placementName) {
    AnalyticsService::Instance().Record("sdk", "RewardedOpportunity", std::nullopt,
                                        {placementName});
}

void AdvertisementManager::ShowTestSuite() {
    AdNetwork::Instance().ShowTestSuite();
}

void AdvertisementManager::Update() {
    if (_bannerWaiting.empty()) return;
    AdNetwork& network = AdNetwork::Instance();
    // A banner that is requested but not yet showing leaves the completions waiting for a later
    // call.
    if (network.IsBannerShowing())
        FinishBannerRequests(true);
    else if (!network.IsBannerRequested())
        FinishBannerRequests(false);
}

void AdvertisementManager::FinishBannerRequests(bool shown) {
    // The list is moved out before the completions run, so one that calls ShowBanner adds to the
    // emptied member and does not disturb this loop.
    std::vector<Completion> waiting = std::move(_bannerWaiting);
    _bannerWaiting.clear();
    for (Completion& done : waiting) done(shown);
}

}  // namespace PellmarkSDK
