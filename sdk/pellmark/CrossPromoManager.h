#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "sdk/pellmark/PellmarkSettings.h"

class GameObject;

namespace PellmarkSDK {

class CrossPromoPage;
class CrossPromoSquare;

// The SDK front's cross-promotion: a full-screen interstitial page for the maker's other games
// with a close button, and a small square card in a corner. Pages live under the SDK's object.
class CrossPromoManager {
public:
    using Closed = std::function<void()>;

    // Pages go under host; headless runs use the short durations.
    CrossPromoManager(GameObject& host, const PellmarkSettings& settings, bool headless);

    // Shows the cross-promotion interstitial; onInterstitialClosed runs once when it closes
    // (on a later frame at once when no cross-promotion is available). A call while it shows
    // adds its callback to the same close.
    void ShowInterstitial(Closed onInterstitialClosed = {});
    // The interstitial's close button: closes it.
    void CloseInterstitial();
    bool IsInterstitialShowing() const { return _showing; }
    // Seconds the interstitial has been on screen.
    float InterstitialElapsed() const { return _elapsed; }
    // Shows the cross-promotion square in the corner.
    void ShowSquare();
    // Hides the square.
    void HideSquare();
    bool IsSquareShowing() const { return _square; }
    // The pages, or null while not shown.
    CrossPromoPage* InterstitialPage() const;
    CrossPromoSquare* SquarePage() const;

    // Counts the interstitial's time (closing it when autoClose) and delivers due callbacks.
    void Update(float dt);

private:
    void Sync();

    Ref<GameObject> _host;
    PellmarkSettings _settings;
    float _duration = 0.0f;
    bool _autoClose = false;
    bool _showing = false;
    bool _closeDue = false;
    float _elapsed = 0.0f;
    bool _square = false;
    std::vector<Closed> _waiting;
    Ref<CrossPromoPage> _page;
    Ref<CrossPromoSquare> _squarePage;
};

}  // namespace PellmarkSDK
