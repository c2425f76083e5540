#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AdUnit;
class Text;
struct AdNetworkSettings;

// The mediation test suite page: every ad unit with its kind, identifier, state, loads, misses
// and last error, the settings in use, and a close button (AdNetwork::CloseTestSuite).
class AdTestSuitePage : public Component {
    RUBBLE_COMPONENT(AdTestSuitePage)

public:
    // Builds the page under parent.
    static AdTestSuitePage* Create(Transform& parent);

    // Shows the units' current state.
    void Refresh(const std::vector<AdUnit>& units, const AdNetworkSettings& settings);
    // The text of the unit rows and the settings line, one row per line (tests read it).
    std::string ListingText() const;

private:
    std::vector<Ref<Text>> _rows;
    Ref<Text> _settings;
};
