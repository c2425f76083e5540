#pragma once

#include "engine/core/Component.h"

namespace PellmarkSDK {

// The cross-promotion square: a small card in the top-right corner with another of the maker's
// games and the "AD" badge; tapping it only logs (no store here).
class CrossPromoSquare : public Component {
    RUBBLE_COMPONENT(CrossPromoSquare)

public:
    // Builds the card under parent.
    static CrossPromoSquare* Create(Transform& parent);
};

}  // namespace PellmarkSDK
