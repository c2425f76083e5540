#pragma once

#include "engine/ui/PointerEventData.h"

// Receives the pointer-down on the element (or a descendant hit by the pointer).
// Components implement it; the UI event system finds it by walking up from the element hit.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
