#pragma once

#include <cstdint>

#include "engine/core/Matrix4.h"

// One indexed triangle draw: a vertex array, a run of 32-bit indices (byte offset) and the
// placement, a constant model matrix or instanceCount matrices in the instance buffer from
// byte instanceOffset on.
struct GpuDraw {
    unsigned vao = 0;
    uintptr_t indexOffset = 0;
    int indexCount = 0;
    int instanceCount = 0;
    uintptr_t instanceOffset = 0;
    Matrix4 model;
    // Skinned geometry: boneCount palette matrices (world space) for the skinned programs; the
    // model matrix is then unused.
    const Matrix4* bones = nullptr;
    int boneCount = 0;
};
