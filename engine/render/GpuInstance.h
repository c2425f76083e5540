#pragma once

#include <cstdint>

#include "engine/core/Matrix4.h"

// The per-instance data of instanced draws: the model matrix and the normal matrix.
struct GpuInstance {
    float model[16];
    float normal[9];

    // Fills from a model matrix (the normal matrix is its inverse transpose).
    void Set(const Matrix4& m);
};

// Points the instance attributes at the bound GL_ARRAY_BUFFER from byte offset on (one
// GpuInstance per instance).
void GpuEnableInstanceLayout(uintptr_t offset);
// Turns the instance attribute arrays off and sets them to the given constant matrix.
void GpuSetConstantInstance(const Matrix4& m);
