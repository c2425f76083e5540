/*
 * Maps a parsed settings file onto an AdNetworkSettings value. Each ranged, Bool and Text read
 * passes the field's present value as its fallback, so the defaults live in the member
 * initialisers and nowhere else.
 */
#include "sdk/ads/AdNetworkSettings.h"

#include "sdk/core/SdkSettingsFile.h"

AdNetworkSettings AdNetworkSettings::Load() {
    return FromFile(SdkSettingsFile::Load("ads.json"));
}

AdNetworkSettings AdNetworkSettings::FromFile(const SdkSettingsFile& file) {
    AdNetworkSettings s;
    // Lists the keys that FromFile reads below, so a new setting needs its key here as well as its
    // own read.
    file.WarnUnknownKeys({"fillRate", "loadDelay", "interstitialDuration", "rewardedDuration",
                          "headlessInterstitialDuration", "headlessRewardedDuration",
                          "bannerHeightDp", "noAds", "autoClose", "tablet", "seed",
                          "interstitialAdUnit", "rewardedAdUnit", "bannerAdUnit"});
    constexpr float kLongest = 3600.0f;
    s.fillRate = file.Number("fillRate", s.fillRate, 0.0f, 1.0f);
    s.loadDelay = file.Number("loadDelay", s.loadDelay, 0.0f, kLongest);
    s.interstitialDuration =
        file.Number("interstitialDuration", s.interstitialDuration, 0.0f, kLongest);
    s.rewardedDuration = file.Number("rewardedDuration", s.rewardedDuration, 0.0f, kLongest);
    s.headlessInterstitialDuration =
        file.Number("headlessInterstitialDuration", s.headlessInterstitialDuration, 0.0f, kLongest);
    s.headlessRewardedDuration =
        file.Number("headlessRewardedDuration", s.headlessRewardedDuration, 0.0f, kLongest);
    s.bannerHeightDp = file.Number("bannerHeightDp", s.bannerHeightDp, 0.0f, 400.0f);
    s.noAds = file.Bool("noAds", s.noAds);
    // These three have no default to pass in: an empty optional keeps "not given" apart from a
    // value that was set, so autoClose false or seed 0 still counts as a choice.
    s.autoClose = file.OptionalBool("autoClose");
    s.tablet = file.OptionalBool("tablet");
    s.seed = file.OptionalUInt("seed");
    s.interstitialAdUnit = file.Text("interstitialAdUnit", s.interstitialAdUnit);
    s.rewardedAdUnit = file.Text("rewardedAdUnit", s.rewardedAdUnit);
    s.bannerAdUnit = file.Text("bannerAdUnit", s.bannerAdUnit);
    return s;
}
