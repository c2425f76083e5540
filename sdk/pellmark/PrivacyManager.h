#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "sdk/pellmark/PellmarkSettings.h"

class GameObject;

namespace PellmarkSDK {

class PrivacyFormPage;

// The SDK front's privacy: whether the player's country has a privacy policy and whether the
// player consented (both from "sdk.json"), and the consent form page (Accept / Decline), which
// changes the consent for the run.
class PrivacyManager {
public:
    using Dismissed = std::function<void()>;

    // The form goes under host; headless runs dismiss it by itself after a moment.
    PrivacyManager(GameObject& host, const PellmarkSettings& settings, bool headless);

    // True when the player's country has a privacy policy.
    bool CountryHasPolicy() const { return _settings.countryHasPolicy; }
    // True when the player consented.
    bool HasUserConsent() const { return _consent; }
    // Shows the privacy form; onDismissed runs once when it closes. A call while it shows adds
    // its callback to the same close.
    void ShowPrivacyForm(Dismissed onDismissed = {});
    bool IsFormShowing() const { return _showing; }
    // The form's buttons: consent given or refused, then the form closes.
    void Accept();
    void Decline();
    // The form's page, or null while not shown.
    PrivacyFormPage* FormPage() const;

    // Counts the form's time (dismissing it by itself when autoClose).
    void Update(float dt);

private:
    void Dismiss();
    void Sync();

    Ref<GameObject> _host;
    PellmarkSettings _settings;
    float _duration = 0.0f;
    bool _autoClose = false;
    bool _consent = false;
    bool _showing = false;
    float _elapsed = 0.0f;
    std::vector<Dismissed> _waiting;
    Ref<PrivacyFormPage> _page;
};

}  // namespace PellmarkSDK
