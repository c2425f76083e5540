#pragma once

#include "engine/core/Vector2.h"
#include "engine/platform/Rect.h"

namespace PellmarkTools::Core::Extensions {

// Helpers on rectangles.
class RectX {
public:
    // The rectangle's position (its minimum corner) moved by up to half its size each way
    // (shared generator): around the corner, not the centre.
    static Vector2 GetRandomPosition(const Rect& rect);
};

}  // namespace PellmarkTools::Core::Extensions
