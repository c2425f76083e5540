#pragma once

// The error codes the ad network reports with its load and display failures (the int that the
// failure notifications carry).
enum class AdError : int {
    None = 0,
    // The network had no ad to give for this request (the fill draw missed).
    NoFill = 204,
    // Shown before an ad of that unit had loaded.
    NotReady = -1,
    // Another full-screen ad is on screen.
    AlreadyShowing = -2,
    // The settings turned ads off ("noAds").
    AdsDisabled = -3,
};

// The code's name ("NoFill").
const char* AdErrorName(AdError error);
