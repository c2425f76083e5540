#pragma once

#include <optional>

class SdkSettingsFile;

namespace PellmarkSDK {

// The maker's SDK front's settings, read from "sdk.json" in the data folder. Every key is
// optional; the member initialisers are the defaults.
struct PellmarkSettings {
    // Whether the player's country has a privacy policy (the privacy button shows only then).
    bool countryHasPolicy = true;
    // Whether the player has consented, until the privacy form changes it for the run.
    bool userConsent = false;
    // Whether a cross-promotion is available; without one the interstitial closes at once.
    bool crossPromoEnabled = true;
    // Seconds the cross-promotion interstitial stays before it closes by itself (autoClose).
    float crossPromoDuration = 3.0f;
    // The same, and the privacy form's time before it dismisses itself, in headless runs.
    float headlessCrossPromoDuration = 0.5f;
    float headlessFormDuration = 0.5f;
    // Pages close by themselves when their time is up; unset: only in headless runs.
    std::optional<bool> autoClose;

    // Reads "sdk.json" from the data folder (defaults for what is missing or malformed).
    static PellmarkSettings Load();
    // Reads the settings from a parsed file.
    static PellmarkSettings FromFile(const SdkSettingsFile& file);
};

}  // namespace PellmarkSDK
