/*
 * Lays out the bone attributes of a vertex array; the array and the bone buffer must both be bound
 * first, since each pointer call records the buffer bound at that moment.
 */
#include "engine/render/GpuBoneVertex.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/GpuVertex.h"

void GpuSetBoneLayout() {
    const GLsizei stride = sizeof(GpuBoneVertex);
    glEnableVertexAttribArray(kAttrBoneIndex);
    // Integer indices: the vertex stage reads them as a uvec4.
    glVertexAttribIPointer(kAttrBoneIndex, 4, GL_UNSIGNED_BYTE, stride,
                           reinterpret_cast<void*>(offsetof(GpuBoneVertex, bone)));
    glEnableVertexAttribArray(kAttrBoneWeight);
    glVertexAttribPointer(kAttrBoneWeight, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuBoneVertex, weight)));
}
