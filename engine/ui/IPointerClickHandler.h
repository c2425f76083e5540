#pragma once

#include "engine/ui/PointerEventData.h"

// Receives a click: a press released over the same element without having dragged.
// Components implement it; the UI event system finds it by walking up from the element hit.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
