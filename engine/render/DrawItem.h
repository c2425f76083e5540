#pragma once

#include <cstdint>

#include "engine/core/Matrix4.h"
#include "engine/render/Bounds.h"

class Material;
class Mesh;
class Renderable;

// What a renderable hands the renderer for one sub-mesh: geometry, material, placement.
struct DrawItem {
    const Renderable* owner = nullptr;
    Mesh* mesh = nullptr;
    int subMesh = 0;
    Material* material = nullptr;
    Matrix4 model;
    Bounds worldBounds;
    // The vertex array to draw; for skinned copies it is the renderer's own, in world space.
    unsigned vao = 0;
    bool skinned = false;
    uint64_t transformVersion = 0;
    // Skinned in the vertex shader: the bone palette (boneCount world matrices, owned by the
    // renderable until the next collection); vao then holds the rest pose with bone attributes.
    const Matrix4* bones = nullptr;
    int boneCount = 0;
};
