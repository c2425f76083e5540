#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// Attribute locations every built-in shader uses.
enum GpuAttribute : unsigned {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUV = 2,
    kAttrColor = 3,
    kAttrSmoothNormal = 4,
    kAttrModel = 5,         // 5..8, one column each (per instance)
    kAttrNormalMatrix = 9,  // 9..11, one column each (per instance)
    kAttrBoneIndex = 12,    // skinned geometry: four palette indices
    kAttrBoneWeight = 13,   // skinned geometry: their four weights
};

// The interleaved vertex the GPU reads: meshes, merged batches and skinned copies alike.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
    float smoothNormal[3];

    // Fills a vertex (colour clamped to [0, 1] and stored as bytes).
    void Set(const Vector3& p, const Vector3& n, const Vector2& t, const Color& c,
             const Vector3& s);
};

// Describes GpuVertex to the bound vertex array for the buffer bound to GL_ARRAY_BUFFER.
void GpuSetVertexLayout();
