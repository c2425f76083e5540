#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EnumRegistry.h"
#include "engine/platform/Haptics.h"

namespace PellmarkSDK {
class ILevel;
}

// The game's calls into the publisher's toolkit and the maker's SDK, gathered in one place:
// ads, the cross-promotion, privacy, analytics, remote configuration, review, haptics, audio
// mute, delayed calls and the camera's field of view.
class GameServices {
public:
    // The maker's SDK's analytics handle of the level with that displayed number.
    static std::shared_ptr<PellmarkSDK::ILevel> GetLevel(int levelNumber);
    // Initialises the analytics SDK.
    static void InitializeAnalytics();
    // Asks the ads wrapper for an interstitial; the callback (may be empty) runs when it
    // closes, or at once when none shows.
    static void ShowInterstitial(const std::string& placement, std::function<void()> callback);
    // Asks the ads wrapper for the banner.
    static void ShowBanner(bool force);
    // Turns the ad-mediation SDK's verbose logging on or off.
    static void SetAdsVerboseLogging(bool on);
    // Shows the cross-promotion interstitial; the callback runs once when it closes.
    static void ShowCrossPromoInterstitial(std::function<void()> onClosed);
    // Shows the cross-promotion square.
    static void ShowCrossPromoSquare();
    // Opens the ad mediation SDK's test suite.
    static void ShowAdTestSuite();
    // Hides the cross-promotion square.
    static void HideCrossPromoSquare();
    // True when the player's country has a privacy policy.
    static bool CountryHasPolicy();
    // Shows the privacy / consent form.
    static void ShowPrivacyForm();
    // Opens the in-app review flow.
    static void ShowReview();
    // Starts the remote configuration.
    static void InitializeRemoteConfig();
    // Plays a game sound (a value of one of the enumerations in toolkit/audio/Sounds.h) on its
    // channel when the audio manager exists; volume in [0, 1], the sound's own when left out.
    template <typename E>
    static void PlaySound(E sound, std::optional<float> volume = {}) {
        PlaySoundNamed(EnumRegistry::Name(sound), volume);
    }
    // As PlaySound, by the enumeration member's name.
    static void PlaySoundNamed(const std::string& member, std::optional<float> volume = {});
    // Mutes or unmutes every audio channel.
    static void MuteAllChannels(bool mute);
    // Plays a haptic type (no plain-vibration fallback).
    static void PlayHaptic(HapticType type);
    // Runs the callback after the given seconds of real (unscaled) time.
    static void DelayedCallRealtime(float seconds, std::function<void()> callback);
    // Sets the tweening library's capacity.
    static void SetTweenCapacity(int tweeners, int sequences);
    // The main camera's field of view in degrees (60 when there is no camera).
    static float CameraFieldOfView();
};
