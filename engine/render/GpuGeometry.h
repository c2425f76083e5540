#pragma once

#include <cstdint>

// Geometry on the GPU: a vertex array with its vertex and index buffers, made in one context
// generation (names from an older context are dead and never deleted).
struct GpuGeometry {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    // The bone indices and weights of skinned geometry (0 for other geometry).
    unsigned boneVbo = 0;
    uint32_t generation = 0;
};
