#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/platform/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex2D.h"

// Textured 2D triangles on top of the frame, with an orthographic pixel projection (origin at
// the bottom-left corner, y up). Consecutive calls with the same texture, blending and
// scissor go out as one draw call. The renderer hands one to each overlay callback; calls are
// valid only inside those callbacks.
class Draw2D {
public:
    Draw2D();
    ~Draw2D();
    Draw2D(const Draw2D&) = delete;
    Draw2D& operator=(const Draw2D&) = delete;

    // Size of the target in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Replaces the pixel projection (e.g. for a canvas in reference units).
    void SetProjection(const Matrix4& projection);
    // Back to the pixel projection.
    void ResetProjection();
    // Clips later drawing to a rectangle in pixels.
    void SetScissor(const Rect& pixels);
    // Stops clipping.
    void ClearScissor();
    // Draws indexed triangles (three indices per triangle); null texture means plain colour.
    void Triangles(const Texture* texture, const Vertex2D* vertices, size_t vertexCount,
                   const uint32_t* indices, size_t indexCount,
                   BlendMode blend = BlendMode::AlphaBlend);
    // Draws a rectangle with a colour and optionally a texture region (uv in [0, 1]).
    void Quad(const Rect& rect, const Color& color, const Texture* texture = nullptr,
              const Rect& uv = Rect(0, 0, 1, 1));
    // Sends what is pending to the GPU.
    void Flush();
    // Draw calls issued since Begin.
    int DrawCalls() const { return _drawCalls; }
    // Triangles drawn since Begin.
    int Triangles() const { return _triangles; }

    // Starts drawing into the bound target of the given size (the renderer calls it).
    void Begin(int width, int height);
    // Flushes and restores the GL state the 3D passes expect.
    void End();

private:
    struct PackedVertex {
        float x, y, u, v;
        uint8_t rgba[4];
    };

    void ApplyState();

    int _width = 0;
    int _height = 0;
    Matrix4 _projection;
    bool _scissor = false;
    Rect _scissorRect;
    const Texture* _texture = nullptr;
    BlendMode _blend = BlendMode::AlphaBlend;
    std::vector<PackedVertex> _vertices;
    std::vector<uint32_t> _indices;
    int _drawCalls = 0;
    int _triangles = 0;
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ibo = 0;
    uint32_t _generation = 0;
};
