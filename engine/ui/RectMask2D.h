#pragma once

#include "engine/core/Component.h"

// Clips the drawing and the pointer hits of everything below it to its own rectangle (its
// screen bounding box), e.g. the viewport of a scroll-snap pager.
class RectMask2D : public Component {
    RUBBLE_COMPONENT(RectMask2D)
};
