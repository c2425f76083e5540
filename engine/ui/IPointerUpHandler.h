#pragma once

#include "engine/ui/PointerEventData.h"

// Receives the pointer-up of a press that went down on this element, wherever it ends.
// Components implement it; the UI event system finds it by walking up from the element hit.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
