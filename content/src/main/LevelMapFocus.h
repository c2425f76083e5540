#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

// Draws the current entry of the HUD's level map larger: every LevelDisplay among this
// object's children whose badge shows focusColor grows to focusScale, the others shrink back
// to 1, each easing over about a tenth of a second. Presentation only: the entries' numbers
// and colours stay UIManager's.
class LevelMapFocus : public Component {
    RUBBLE_COMPONENT(LevelMapFocus)

public:
    // The badge colour of the current level (UIManager's levelDisplaySelectedColor).
    Color focusColor = Color::White();
    // The scale of the current entry.
    float focusScale = 1.3f;

protected:
    void LateUpdate() override;
};
