#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/platform/Rect.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

// The triangles one UI element draws, in the element's own space (canvas units, pivot at the
// origin), with the one texture they sample (null: plain colour).
class UIMesh {
public:
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    const Texture* texture = nullptr;
    // How the triangles blend over what is under them.
    BlendMode blend = BlendMode::AlphaBlend;

    // Empties the mesh (the texture is kept).
    void Clear();
    // Adds a vertex; returns its index.
    uint32_t AddVertex(Vector2 position, Vector2 uv, const Color& color);
    // Adds a triangle of three vertex indices.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Adds an axis-aligned quad with a texture region.
    void AddQuad(const Rect& position, const Rect& uv, const Color& color);
    // The summed area of the triangles (for checks of fills and clipping).
    float Area() const;
};
