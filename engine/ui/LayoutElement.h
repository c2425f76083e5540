#pragma once

#include "engine/core/Component.h"

// Size wishes of one child of a layout group, in canvas units. Negative values mean "not
// set": a controlled child without a wish has minimum and preferred size 0 and shares the
// free space by flexibility. ignoreLayout leaves the child where it is.
class LayoutElement final : public Component {
    RUBBLE_COMPONENT(LayoutElement)

public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};
