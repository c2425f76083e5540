/*
 * Collects 2D triangles and draws them in batches with one shader program. Between Begin and End,
 * Triangles and Quad append to shared vertex and index lists; a change of texture, blend mode,
 * scissor or projection first flushes what is queued, because a batch is drawn with one set of
 * state. Flush uploads the lists, applies the state, issues one draw call and empties them. GPU
 * objects are made on the first flush and again when the window's context generation changes.
 */
#include "engine/render/Draw2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Window.h"
#include "engine/render/Shader.h"

namespace {

uint8_t ToByte(float v) {
    // Adding 0.5 rounds instead of truncating: 0.5 gives 127.5 + 0.5, which is 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Draw2D::Draw2D() = default;

Draw2D::~Draw2D() {
    // Names from an earlier context are dead, and the same numbers may belong to other objects in
    // a newer one, so they are deleted only in the generation that made them.
    if (_vao && _generation == Window::ContextGeneration()) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
}

void Draw2D::SetProjection(const Matrix4& projection) {
    // Triangles already queued were meant for the old projection, so they are drawn before it
    // changes.
    Flush();
    _projection = projection;
}

void Draw2D::ResetProjection() {
    SetProjection(Matrix4::Ortho(0.0f, static_cast<float>(std::max(_width, 1)), 0.0f,
                                 static_cast<float>(std::max(_height, 1)), -1.0f, 1.0f));
}

void Draw2D::SetScissor(const Rect& pixels) {
    // Setting the same rectangle again keeps the batch going.
    if (_scissor && _scissorRect == pixels) return;
    Flush();
    _scissor = true;
    _scissorRect = pixels;
}

void Draw2D::ClearScissor() {
    if (!_scissor) return;
    Flush();
    _scissor = false;
}

void Draw2D::Triangles(const Texture* texture, const Vertex2D* vertices, size_t vertexCount,
                       const uint32_t* indices, size_t indexCount, BlendMode blend) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    // The texture is held as a plain pointer until the batch is flushed, so it must outlive that
    // flush.
    if (texture != _texture || blend != _blend) {
        Flush();
        _texture = texture;
        _blend = blend;
    }
    // Shifts the caller's indices to where its vertices land: after one quad, base is 4 and index
    // 0 becomes 4.
    uint32_t base = static_cast<uint32_t>(_vertices.size());
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vertex2D& v = vertices[i];
        _vertices.push_back(
            {v.position.x,
             v.position.y,
             v.uv.x,
             v.uv.y,
             {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)}});
    }
    // The bound i + 2 ignores one or two leftover indices that don't complete a triangle.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        // Indices past the given vertices would read another element's corners; drop them.
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount)
            continue;
        _indices.push_back(base + indices[i]);
        _indices.push_back(base + indices[i + 1]);
        _indices.push_back(base + indices[i + 2]);
    }
}

void Draw2D::Quad(const Rect& rect, const Color& color, const Texture* texture, const Rect& uv) {
    Vertex2D v[4] = {
        {{rect.xMin(), rect.yMin()}, {uv.xMin(), uv.yMin()}, color},
        {{rect.xMax(), rect.yMin()}, {uv.xMax(), uv.yMin()}, color},
        {{rect.xMax(), rect.yMax()}, {uv.xMax(), uv.yMax()}, color},
        {{rect.xMin(), rect.yMax()}, {uv.xMin(), uv.yMax()}, color},
    };
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(texture, v, 4, idx, 6);
}

void Draw2D::Flush() {
    // Vertices can be queued without indices when all triangles of a call were dropped; they are
    // discarded here.
    if (_indices.empty()) {
        _vertices.clear();
        return;
    }
    Shader::Program* program = Shader::Sprite2DProgram();
    uint32_t generation = Window::ContextGeneration();
    // With no program or no live context the batch is thrown away, so the lists don't grow without
    // end.
    if (!program || generation == 0) {
        _vertices.clear();
        _indices.clear();
        return;
    }
    if (_generation != generation) {
        // The old names went with their context, so they are forgotten rather than deleted.
        _vao = _vbo = _ibo = 0;
        _generation = generation;
    }
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        // The vertex array records the attribute layout and the index buffer binding, so this
        // setup runs once per context. The offsets follow PackedVertex: two position floats at 0,
        // two uv floats at 8, four colour bytes at 16, which GL_TRUE maps to 0..1.
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        const GLsizei stride = sizeof(PackedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    }
    glBindVertexArray(_vao);
    // The GL_ARRAY_BUFFER binding is not part of the vertex array and must be set again before the
    // upload; the index buffer comes back with _vao.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(PackedVertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * 4),
                 _indices.data(), GL_STREAM_DRAW);
    glUseProgram(program->id);
    glUniformMatrix4fv(program->Location("u_projection"), 1, GL_FALSE, _projection.m);
    glActiveTexture(GL_TEXTURE0);
    // White stands in for a missing texture or one without a GPU name, leaving the vertex colour
    // to decide the result.
    unsigned tex = _texture ? _texture->GpuTexture() : Texture::White()->GpuTexture();
    glBindTexture(GL_TEXTURE_2D, tex ? tex : Texture::White()->GpuTexture());
    glUniform1i(program->Location("u_texture"), 0);
    ApplyState();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
    _triangles += static_cast<int>(_indices.size() / 3);
    // Unbinding stops later index buffer bindings elsewhere from altering this vertex array.
    glBindVertexArray(0);
    _vertices.clear();
    _indices.clear();
}

void Draw2D::Begin(int width, int height) {
    _width = width;
    _height = height;
    _drawCalls = 0;
    _triangles = 0;
    _texture = nullptr;
    _blend = BlendMode::AlphaBlend;
    _scissor = false;
    // Anything left from an unfinished frame is dropped, not drawn.
    _vertices.clear();
    _indices.clear();
    _projection = Matrix4::Ortho(0.0f, static_cast<float>(std::max(width, 1)), 0.0f,
                                 static_cast<float>(std::max(height, 1)), -1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
}

void Draw2D::End() {
    Flush();
    // Clears and framebuffer blits obey the scissor test, and depth clears obey the depth mask, so
    // both are restored for what follows. Depth testing, culling and stencil stay off as Begin set
    // them.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void Draw2D::ApplyState() {
    glEnable(GL_BLEND);
    if (_blend == BlendMode::Additive) {
        // Adds colour scaled by source alpha and leaves the target's alpha unchanged.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else if (_blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
        // = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (_scissor) {
        glEnable(GL_SCISSOR_TEST);
        // Negative sizes become 0, because glScissor rejects them with an error.
        glScissor(static_cast<GLint>(std::floor(_scissorRect.x)),
                  static_cast<GLint>(std::floor(_scissorRect.y)),
                  static_cast<GLsizei>(std::ceil(std::max(_scissorRect.width, 0.0f))),
                  static_cast<GLsizei>(std::ceil(std::max(_scissorRect.height, 0.0f))));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}
