#pragma once

#include <functional>
#include <string>
#include <vector>

namespace PellmarkSDK {

// The SDK front's ads, over the ad network (AdNetwork): availability, interstitials and
// rewarded videos with their completion, the banner, the rewarded-offer record and the
// mediation test suite. Every completion runs exactly once, on the main loop.
class AdvertisementManager {
public:
    using Completion = std::function<void(bool)>;

    // True when an interstitial is ready to show now.
    bool IsInterstitialAvailable() const;
    // True when a rewarded video is ready to show now.
    bool IsRewardedVideoAvailable() const;
    // Shows an interstitial; onDone(true) when it closes, onDone(false) on a later frame when
    // none could show.
    void ShowInterstitial(const std::string& placementName, Completion onDone = {});
    // Shows a rewarded video; rewardedFinished(true) when it closes after earning its reward,
    // false when closed early or when none could show.
    void ShowRewardedVideo(const std::string& placementName, Completion rewardedFinished = {});
    // Shows the banner (as soon as one is loaded); onDone(true) once it is on screen,
    // onDone(false) when it is hidden first or ads are off.
    void ShowBanner(Completion onDone = {});
    // Hides the banner.
    void HideBanner();
    // Records the offer of a rewarded video at the placement (an "sdk" analytics record
    // "RewardedOpportunity" labelled with the placement).
    void NotifyRewardedOpportunity(const std::string& placementName);
    // Opens the mediation test suite page.
    void ShowTestSuite();

    // Delivers the banner completions that are due (the SDK object calls it every frame).
    void Update();

private:
    void FinishBannerRequests(bool shown);

    std::vector<Completion> _bannerWaiting;
};

}  // namespace PellmarkSDK
