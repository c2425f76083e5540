/*
 * Shows and hides the ad cover by switching its object on and off, holding one action between
 * Activate and Deactivate for the close button to run.
 */
#include "toolkit/sorb/LoadingAdsBackground.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace PellmarkTools::SorbManager::Advertisements {

RUBBLE_REGISTER_COMPONENT(LoadingAdsBackground, Component, [](TypeInfo& t) {
    t.Field("closeButton", &LoadingAdsBackground::closeButton);
})

void LoadingAdsBackground::Activate(std::function<void()> _callback) {
    callback = std::move(_callback);
    gameObject().SetActive(true);
}

void LoadingAdsBackground::Deactivate() {
    // Dropping the action also releases whatever it captured.
    callback = nullptr;
    gameObject().SetActive(false);
}

void LoadingAdsBackground::ButtonClose() {
    // A copy: the action may replace the kept one.
    if (std::function<void()> action = callback) action();
    Deactivate();
}

void LoadingAdsBackground::Awake() {
    Button* button = closeButton.Get();
    // Without a button the cover still works; the _subscribed check keeps one press from running
    // ButtonClose twice.
    if (!button || _subscribed == button) return;
    _subscribed = button;
    button->onClick.Subscribe(this, &LoadingAdsBackground::ButtonClose);
}

}  // namespace PellmarkTools::SorbManager::Advertisements
