/*
 * Holds the player's consent for the run and shows the form that changes it. Accept, Decline and
 * the timeout all end in Dismiss, which takes the page down through Sync and then runs the waiting
 * callbacks.
 */
#include "sdk/pellmark/PrivacyManager.h"

#include <utility>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/pellmark/PrivacyFormPage.h"
#include "sdk/ui/SdkUi.h"

namespace PellmarkSDK {

// The form's time comes from headlessFormDuration even in an ordinary run where autoClose is set
// to true.
PrivacyManager::PrivacyManager(GameObject& host, const PellmarkSettings& settings, bool headless)
    : _host(&host),
      _settings(settings),
      _duration(settings.headlessFormDuration),
      _autoClose(settings.autoClose.value_or(headless)),
      _consent(settings.userConsent) {}

void PrivacyManager::ShowPrivacyForm(Dismissed onDismissed) {
    if (onDismissed) _waiting.push_back(std::move(onDismissed));
    if (_showing) return;
    _showing = true;
    _elapsed = 0.0f;
    Sync();
}

void PrivacyManager::Accept() {
    // An answer counts only while the form is up, so a late call cannot change the consent.
    if (!_showing) return;
    // Set before Dismiss so that callbacks reading HasUserConsent see the new answer.
    _consent = true;
    Log::Info("PellmarkSDK: privacy consent given");
    Dismiss();
}

void PrivacyManager::Decline() {
    if (!_showing) return;
    _consent = false;
    Log::Info("PellmarkSDK: privacy consent refused");
    Dismiss();
}

PrivacyFormPage* PrivacyManager::FormPage() const {
    return _page.GetLive();
}

void PrivacyManager::Update(float dt) {
    if (!_showing) return;
    _elapsed += dt;
    // A timeout leaves the consent as it was.
    if (_autoClose && _elapsed >= _duration - 1e-4f) Dismiss();
}

void PrivacyManager::Dismiss() {
    _showing = false;
    Sync();
    // Moving the list out first lets a callback show the form again without its new callback
    // joining this round.
    std::vector<Dismissed> waiting = std::move(_waiting);
    _waiting.clear();
    for (Dismissed& done : waiting) done();
}

void PrivacyManager::Sync() {
    GameObject* host = _host.GetLive();
    if (!host) return;
    PrivacyFormPage* page = _page.GetLive();
    if (_showing && !page) {
        _page = PrivacyFormPage::Create(host->transform());
    } else if (!_showing && page) {
        SdkUi::Dismiss(page->gameObject());
        _page = nullptr;
    }
}

}  // namespace PellmarkSDK
