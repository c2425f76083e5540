#pragma once

#include "engine/ui/PointerEventData.h"

// Receives every pointer movement of a drag after it began.
// Components implement it; the UI event system finds it by walking up from the element hit.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
