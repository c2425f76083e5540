#pragma once

#include <cstdint>
#include <optional>
#include <string>

class SdkSettingsFile;

// The ad network's settings, read from "ads.json" in the data folder. Every key is optional;
// the member initialisers are the defaults.
struct AdNetworkSettings {
    // Share of load requests that get an ad, in [0, 1].
    float fillRate = 0.9f;
    // Seconds a load takes (also the wait before a new try after a miss).
    float loadDelay = 2.0f;
    // Seconds before an interstitial can be closed (it closes by itself then when autoClose).
    float interstitialDuration = 5.0f;
    // Seconds a rewarded video must play to earn its reward.
    float rewardedDuration = 8.0f;
    // The same two durations in headless runs, kept short for autoplay.
    float headlessInterstitialDuration = 1.0f;
    float headlessRewardedDuration = 1.5f;
    // Banner height in density-independent pixels; 0 means 50 on a phone and 90 on a tablet.
    float bannerHeightDp = 0.0f;
    // No ad ever loads or shows.
    bool noAds = false;
    // Full-screen ads close by themselves when their time is up; unset: only in headless runs.
    std::optional<bool> autoClose;
    // Forces the tablet answer; unset: from the screen's diagonal (6.5 inches or more).
    std::optional<bool> tablet;
    // Seed of the fill draws; unset: the engine's seed.
    std::optional<uint32_t> seed;
    // Ad unit identifiers reported with clicks and failures.
    std::string interstitialAdUnit = "stand-in-interstitial-01";
    std::string rewardedAdUnit = "stand-in-rewarded-01";
    std::string bannerAdUnit = "stand-in-banner-01";

    // Reads "ads.json" from the data folder (defaults for what is missing or malformed).
    static AdNetworkSettings Load();
    // Reads the settings from a parsed file.
    static AdNetworkSettings FromFile(const SdkSettingsFile& file);
};
