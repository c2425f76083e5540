#pragma once

#include "engine/ui/PointerEventData.h"

// Asked when a press may become a drag on this handler; may clear useDragThreshold.
// Components implement it; the UI event system finds it by walking up from the element hit.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
