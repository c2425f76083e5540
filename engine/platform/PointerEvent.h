#pragma once

#include "engine/core/Vector2.h"

enum class PointerPhase { Down, Move, Up, Cancel };

// One pointer (mouse button or finger) event. Positions are in pixels of the drawable area
// with the origin at the bottom-left corner and y up, as the UI and Camera::ScreenPointToRay
// expect. The mouse is pointer 0; fingers get ids from 1 in the order they touch.
struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
    // Movement since this pointer's previous event, in pixels.
    Vector2 delta;
};
