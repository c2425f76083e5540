/*
 * Turns a model matrix into the placement data of a draw, the matrix and a matching normal matrix,
 * and feeds both to the same attributes in one of two ways. Instanced draws read a record per
 * instance from the buffer bound to GL_ARRAY_BUFFER, while single draws get constant attribute
 * values. Both ways alter the bound vertex array, so it must be bound beforehand.
 */
#include "engine/render/GpuInstance.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/GpuVertex.h"

namespace {

// The 3x3 inverse transpose of the upper-left block, column-major.
void NormalMatrix(const Matrix4& m, float out[9]) {
    float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // A flattened matrix, such as one with a zero scale, has no inverse, so the identity is
    // written instead; k % 4 == 0 picks its diagonal entries 0, 4 and 8.
    if (std::fabs(det) < 1e-12f) {
        for (int k = 0; k < 9; ++k) out[k] = (k % 4 == 0) ? 1.0f : 0.0f;
        return;
    }
    float s = 1.0f / det;
    // The cofactor matrix divided by the determinant is the inverse transpose.
    float cof[3][3] = {{A, B, C},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row][col] * s;
}

}  // namespace

void GpuInstance::Set(const Matrix4& m) {
    std::copy(m.m, m.m + 16, model);
    NormalMatrix(m, normal);
}

void GpuEnableInstanceLayout(uintptr_t offset) {
    const GLsizei stride = sizeof(GpuInstance);
    for (unsigned c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kAttrModel + c);
        glVertexAttribPointer(
            kAttrModel + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offset + offsetof(GpuInstance, model) + c * 4 * sizeof(float)));
        // A divisor of 1 moves to the next record once per instance instead of once per vertex.
        glVertexAttribDivisor(kAttrModel + c, 1);
    }
    for (unsigned c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(kAttrNormalMatrix + c);
        glVertexAttribPointer(kAttrNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(GpuInstance, normal) +
                                                      c * 3 * sizeof(float)));
        glVertexAttribDivisor(kAttrNormalMatrix + c, 1);
    }
}

void GpuSetConstantInstance(const Matrix4& m) {
    GpuInstance inst;
    inst.Set(m);
    for (unsigned c = 0; c < 4; ++c) {
        // While an array is enabled its buffer data is read and the constant value is ignored.
        glDisableVertexAttribArray(kAttrModel + c);
        glVertexAttrib4fv(kAttrModel + c, inst.model + c * 4);
    }
    for (unsigned c = 0; c < 3; ++c) {
        glDisableVertexAttribArray(kAttrNormalMatrix + c);
        glVertexAttrib3fv(kAttrNormalMatrix + c, inst.normal + c * 3);
    }
}
