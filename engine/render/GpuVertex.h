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

// The per-instance data of instanced draws: the model matrix and the normal matrix.
struct GpuInstance {
    float model[16];
    float normal[9];

    // Fills from a model matrix (the normal matrix is its inverse transpose).
    void Set(const Matrix4& m);
};

// Describes GpuVertex to the bound vertex array for the buffer bound to GL_ARRAY_BUFFER.
void GpuSetVertexLayout();
// Points the instance attributes at the bound GL_ARRAY_BUFFER from byte offset on (one
// GpuInstance per instance).
void GpuEnableInstanceLayout(uintptr_t offset);
// Turns the instance attribute arrays off and sets them to the given constant matrix.
void GpuSetConstantInstance(const Matrix4& m);
