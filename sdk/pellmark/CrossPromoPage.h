#pragma once

#include "engine/core/Component.h"

namespace PellmarkSDK {

// The cross-promotion interstitial page: a full-screen card for another of the maker's games
// with the "AD" badge, a "Play" button (it only logs: no store here) and a close button
// (CrossPromoManager::CloseInterstitial).
class CrossPromoPage : public Component {
    RUBBLE_COMPONENT(CrossPromoPage)

public:
    // Builds the page under parent.
    static CrossPromoPage* Create(Transform& parent);
};

}  // namespace PellmarkSDK
