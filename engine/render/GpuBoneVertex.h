#pragma once

#include <cstdint>

// The bone part of a skinned vertex, in its own buffer beside the GpuVertex data: four indices
// into the bone palette and their weights.
struct GpuBoneVertex {
    uint8_t bone[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

// Describes GpuBoneVertex to the bound vertex array for the buffer bound to GL_ARRAY_BUFFER.
void GpuSetBoneLayout();
