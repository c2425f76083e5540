#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RectTransform;

// The banner strip at the bottom of the screen: the sponsor's colour, the "AD" badge and a
// one-line offer; a tap anywhere on it is a banner click (AdNetwork::ClickBanner).
class AdBanner : public Component {
    RUBBLE_COMPONENT(AdBanner)

public:
    // Builds the strip under parent for the banner unit.
    static AdBanner* Create(Transform& parent, const std::string& adUnit);

    // Sets the strip's height in screen pixels.
    void Refresh(float heightPixels);
    // The strip's height in screen pixels as laid out.
    float HeightPixels() const { return _heightPixels; }

private:
    Ref<RectTransform> _strip;
    float _heightPixels = 0.0f;
};
