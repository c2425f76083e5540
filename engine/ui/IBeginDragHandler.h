#pragma once

#include "engine/ui/PointerEventData.h"

// Receives the start of a drag: the pointer moved past the drag threshold while pressed.
// Components implement it; the UI event system finds it by walking up from the element hit.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
