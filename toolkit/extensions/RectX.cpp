/*
 * Picks a random point around a rectangle's position.
 */
#include "toolkit/extensions/RectX.h"

#include "engine/core/Random.h"

namespace PellmarkTools::Core::Extensions {

Vector2 RectX::GetRandomPosition(const Rect& rect) {
    // With x 10 and width 4 the result lies between 8 and 12.
    float x = rect.x + Random::Range(-rect.width / 2.0f, rect.width / 2.0f);
    float y = rect.y + Random::Range(-rect.height / 2.0f, rect.height / 2.0f);
    return {x, y};
}

}  // namespace PellmarkTools::Core::Extensions
