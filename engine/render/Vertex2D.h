#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

// One corner of a 2D triangle: position in pixels (origin bottom-left), texture coordinate,
// colour multiplied into the texture.
struct Vertex2D {
    Vector2 position;
    Vector2 uv;
    Color color = Color::White();
};
