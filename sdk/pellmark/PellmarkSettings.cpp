/*
 * Fills the settings from the parsed file, passing each field's current value as its fallback so
 * that the defaults live only in the member initialisers.
 */
#include "sdk/pellmark/PellmarkSettings.h"

#include "sdk/core/SdkSettingsFile.h"

namespace PellmarkSDK {

PellmarkSettings PellmarkSettings::Load() {
    return FromFile(SdkSettingsFile::Load("sdk.json"));
}

PellmarkSettings PellmarkSettings::FromFile(const SdkSettingsFile& file) {
    PellmarkSettings s;
    // This list must match the keys read below: a key that is read but not listed here would be
    // reported as unknown.
    file.WarnUnknownKeys({"countryHasPolicy", "userConsent", "crossPromoEnabled",
                          "crossPromoDuration", "headlessCrossPromoDuration",
                          "headlessFormDuration", "autoClose"});
    s.countryHasPolicy = file.Bool("countryHasPolicy", s.countryHasPolicy);
    s.userConsent = file.Bool("userConsent", s.userConsent);
    s.crossPromoEnabled = file.Bool("crossPromoEnabled", s.crossPromoEnabled);
    s.crossPromoDuration = file.Number("crossPromoDuration", s.crossPromoDuration, 0.0f, 600.0f);
    s.headlessCrossPromoDuration =
        file.Number("headlessCrossPromoDuration", s.headlessCrossPromoDuration, 0.0f, 600.0f);
    s.headlessFormDuration =
        file.Number("headlessFormDuration", s.headlessFormDuration, 0.0f, 600.0f);
    // A missing key stays unset instead of becoming false, which lets the managers fall back to
    // the headless flag through value_or.
    s.autoClose = file.OptionalBool("autoClose");
    return s;
}

}  // namespace PellmarkSDK
