/*
 * Keeps two wanted-state flags, one for the interstitial and one for the square, and lets Sync
 * create or dismiss pages until they match. Close callbacks gather in one list that is drained as
 * a whole, by CloseInterstitial or, when cross-promotion is disabled, by the next Update. Update
 * also counts the time that drives the automatic close.
 */
#include "sdk/pellmark/CrossPromoManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/pellmark/CrossPromoPage.h"
#include "sdk/pellmark/CrossPromoSquare.h"
#include "sdk/ui/SdkUi.h"

namespace PellmarkSDK {

// An explicit autoClose setting wins over the headless default: unset in a headless run gives
// true, while an explicit false keeps the page open even there.
CrossPromoManager::CrossPromoManager(GameObject& host, const PellmarkSettings& settings,
                                     bool headless)
    : _host(&host),
      _settings(settings),
      _duration(headless ? settings.headlessCrossPromoDuration : settings.crossPromoDuration),
      _autoClose(settings.autoClose.value_or(headless)) {}

void CrossPromoManager::ShowInterstitial(Closed onInterstitialClosed) {
    // Empty callbacks are left out because calling an empty std::function throws.
    if (onInterstitialClosed) _waiting.push_back(std::move(onInterstitialClosed));
    if (_showing) return;
    if (!_settings.crossPromoEnabled) {
        // Nothing to promote: the close is reported on the next update, never inside this call.
        _closeDue = true;
        return;
    }
    _showing = true;
    _elapsed = 0.0f;
    Sync();
}

void CrossPromoManager::CloseInterstitial() {
    if (!_showing) return;
    _showing = false;
    Sync();
    // The flag is cleared and the list moved out before any callback runs, so a callback that
    // calls ShowInterstitial opens a new page and waits for that page's close, not this one.
    std::vector<Closed> waiting = std::move(_waiting);
    _waiting.clear();
    for (Closed& done : waiting) done();
}

void CrossPromoManager::ShowSquare() {
    _square = true;
    Sync();
}

void CrossPromoManager::HideSquare() {
    _square = false;
    Sync();
}

CrossPromoPage* CrossPromoManager::InterstitialPage() const {
    return _page.GetLive();
}

CrossPromoSquare* CrossPromoManager::SquarePage() const {
    return _squarePage.GetLive();
}

void CrossPromoManager::Update(float dt) {
    if (_closeDue) {
        _closeDue = false;
        std::vector<Closed> waiting = std::move(_waiting);
        _waiting.clear();
        for (Closed& done : waiting) done();
    }
    if (!_showing) return;
    _elapsed += dt;
    // The small slack absorbs rounding in the summed frame times: with a duration of 0.5, a sum of
    // 0.49995 already closes.
    if (_autoClose && _elapsed >= _duration - 1e-4f) CloseInterstitial();
}

// Repeated calls change nothing once pages and flags agree. Without a live host the flags still
// change, but no page is made or dismissed.
void CrossPromoManager::Sync() {
    GameObject* host = _host.GetLive();
    if (!host) return;
    CrossPromoPage* page = _page.GetLive();
    if (_showing && !page) {
        _page = CrossPromoPage::Create(host->transform());
    } else if (!_showing && page) {
        SdkUi::Dismiss(page->gameObject());
        _page = nullptr;
    }
    CrossPromoSquare* square = _squarePage.GetLive();
    if (_square && !square) {
        _squarePage = CrossPromoSquare::Create(host->transform());
    } else if (!_square && square) {
        SdkUi::Dismiss(square->gameObject());
        _squarePage = nullptr;
    }
}

}  // namespace PellmarkSDK
