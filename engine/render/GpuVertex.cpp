#include "engine/render/GpuVertex.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The 3x3 inverse transpose of the upper-left block, column-major.
void NormalMatrix(const Matrix4& m, float out[9]) {
    float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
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

void GpuVertex::Set(const Vector3& p, const Vector3& n, const Vector2& t, const Color& c,
                    const Vector3& s) {
    position[0] = p.x;
    position[1] = p.y;
    position[2] = p.z;
    normal[0] = n.x;
    normal[1] = n.y;
    normal[2] = n.z;
    uv[0] = t.x;
    uv[1] = t.y;
    color[0] = ToByte(c.r);
    color[1] = ToByte(c.g);
    color[2] = ToByte(c.b);
    color[3] = ToByte(c.a);
    smoothNormal[0] = s.x;
    smoothNormal[1] = s.y;
    smoothNormal[2] = s.z;
}

void GpuInstance::Set(const Matrix4& m) {
    std::copy(m.m, m.m + 16, model);
    NormalMatrix(m, normal);
}

void GpuSetVertexLayout() {
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(kAttrUV);
    glVertexAttribPointer(kAttrUV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(kAttrSmoothNormal);
    glVertexAttribPointer(kAttrSmoothNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, smoothNormal)));
}

void GpuEnableInstanceLayout(uintptr_t offset) {
    const GLsizei stride = sizeof(GpuInstance);
    for (unsigned c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kAttrModel + c);
        glVertexAttribPointer(
            kAttrModel + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offset + offsetof(GpuInstance, model) + c * 4 * sizeof(float)));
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
        glDisableVertexAttribArray(kAttrModel + c);
        glVertexAttrib4fv(kAttrModel + c, inst.model + c * 4);
    }
    for (unsigned c = 0; c < 3; ++c) {
        glDisableVertexAttribArray(kAttrNormalMatrix + c);
        glVertexAttrib3fv(kAttrNormalMatrix + c, inst.normal + c * 3);
    }
}
