#pragma once

#include "engine/ui/PointerEventData.h"

// Receives the end of a drag (pointer up or cancel).
// Components implement it; the UI event system finds it by walking up from the element hit.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
