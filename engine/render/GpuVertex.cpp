/*
 * Packs vertices into the interleaved layout the GPU reads and describes that layout to OpenGL.
 * GpuVertex::Set writes the fields and GpuSetVertexLayout passes on their offsets, so both must
 * follow any change to the struct.
 */
#include "engine/render/GpuVertex.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace {

// Adding 0.5 before the truncating cast rounds to the nearest byte: 0.5 gives 127.5, then 128.
uint8_t VertexByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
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
    color[0] = VertexByte(c.r);
    color[1] = VertexByte(c.g);
    color[2] = VertexByte(c.b);
    color[3] = VertexByte(c.a);
    smoothNormal[0] = s.x;
    smoothNormal[1] = s.y;
    smoothNormal[2] = s.z;
}

void GpuSetVertexLayout() {
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(kAttrPosition);
    // The last argument is a byte offset into the buffer bound at this moment, which the attribute
    // keeps using, so the vertex buffer must be bound first.
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(kAttrUV);
    glVertexAttribPointer(kAttrUV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    // GL_TRUE scales the bytes back to 0 to 1, so 255 reads as 1.0 in the shader.
    glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(kAttrSmoothNormal);
    glVertexAttribPointer(kAttrSmoothNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, smoothNormal)));
}
