#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class ScrollSnap;

// A row of dots under a pager, one per page, the shown page's dot lit and larger; follows the
// pager's page count and current page every frame (pages are added at start).
class PagerDots : public Component {
    RUBBLE_COMPONENT(PagerDots)

public:
    Ref<ScrollSnap> pager;
    Color litColor = Color::White();
    Color dimColor = Color::Grey();
    // Canvas units between dot centres, and the dots' size.
    float spacing = 40.0f;
    float size = 22.0f;

protected:
    void LateUpdate() override;

private:
    std::vector<Ref<Image>> _dots;
    int _shown = -1;
};
