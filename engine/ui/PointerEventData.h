#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

// What the UI event system tells a handler about one pointer (mouse or finger). Positions are
// screen pixels with the origin at the bottom-left corner, y up.
struct PointerEventData {
    int pointerId = 0;
    // The pointer's position now and its movement since its previous event, in pixels.
    Vector2 position;
    Vector2 delta;
    // Where the pointer went down.
    Vector2 pressPosition;
    // The top-most raycast target under the pointer when it went down.
    Ref<GameObject> pointerEnter;
    // The object that received the pointer-down (the handler found from the hit upwards).
    Ref<GameObject> pointerPress;
    // The object that receives the drag events of this press.
    Ref<GameObject> pointerDrag;
    // True between drag-begin and drag-end.
    bool dragging = false;
    // False lets a drag begin on the first movement (joysticks, sliders); a drag handler can
    // clear it in OnInitializePotentialDrag.
    bool useDragThreshold = true;
    // True until the pointer moves past the drag threshold; a click needs it.
    bool eligibleForClick = false;
};
