// GpuDevice: every GL call of the renderer.
//
// Index
//   Lifetime and frame ..... ~GpuDevice, BeginFrame (objects of a new context), clears
//   Buffers ................ instances, particle quads, geometry
//   Shadow map ............. BeginShadowPass, EndShadowPass
//   Programs and state ..... programs, pass values, materials, blend and cull
//   Outlines ............... stencil marks, hulls
//   Draws .................. Draw
#include "engine/render/GpuDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Rect.h"
#include "engine/platform/Window.h"
#include "engine/render/GpuBoneVertex.h"
#include "engine/render/GpuInstance.h"
#include "engine/render/GpuVertex.h"
#include "engine/render/Texture.h"

// ---------------------------------------------------------------------------------------------
// Lifetime and frame

GpuDevice::~GpuDevice() {
    // Generation 0 means no objects were made here. A differing generation means their context is
    // gone, and deleting the old names could hit new objects that reuse the same numbers.
    if (_generation == 0 || _generation != Window::ContextGeneration()) return;
    unsigned buffers[] = {_instanceVbo, _particleVbo, _particleIbo};
    for (unsigned b : buffers)
        if (b) glDeleteBuffers(1, &b);
    if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    unsigned textures[] = {_shadowTex, _dummyShadowTex};
    for (unsigned t : textures)
        if (t) glDeleteTextures(1, &t);
}

void GpuDevice::BeginFrame() {
    uint32_t gen = Window::ContextGeneration();
    if (gen != _generation) {
        // Names from an earlier context died with it.
        _generation = gen;
        // With no program remembered, Draw skips its palette path until UseProgram runs in the new
        // context.
        _program = nullptr;
        _instanceVbo = _particleVao = _particleVbo = _particleIbo = 0;
        _shadowFbo = _shadowTex = _dummyShadowTex = 0;
        // The new buffers have no storage yet, so zero capacities force the next uploads to
        // allocate it.
        _instanceCapacity = _particleQuadCapacity = 0;
        _shadowSize = 0;
        glGenBuffers(1, &_instanceVbo);
        glGenVertexArrays(1, &_particleVao);
        glGenBuffers(1, &_particleVbo);
        glGenBuffers(1, &_particleIbo);
        // The vertex array records both the attribute pointers and the element buffer binding, so
        // everything is bound while it is current. UploadParticleQuads later reaches the index
        // buffer through it.
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
        GpuSetVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _particleIbo);
        glBindVertexArray(0);
        // A 1x1 depth texture keeps the shadow sampler valid while shadows are off.
        glGenTextures(1, &_dummyShadowTex);
        glBindTexture(GL_TEXTURE_2D, _dummyShadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // The default minifying filter needs mipmaps; with this single level the texture would be
        // incomplete without a plain filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Clockwise triangles are front faces here, the reverse of GL's default; SetCullState depends
    // on it.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

void GpuDevice::ClearAll() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GpuDevice::SetViewport(const Rect& px) {
    glViewport(static_cast<GLint>(px.x), static_cast<GLint>(px.y), static_cast<GLsizei>(px.width),
               static_cast<GLsizei>(px.height));
}

void GpuDevice::ClearRect(const Rect& px, const Color* color) {
    // glClear ignores the viewport, so the scissor box is what confines the clear to this
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(px.x), static_cast<GLint>(px.y), static_cast<GLsizei>(px.width),
              static_cast<GLsizei>(px.height));
    GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    // A null colour keeps the picture already there. The alpha of a given colour is ignored and 1
    // is written.
    if (color) {
        glClearColor(color->r, color->g, color->b, 1.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // glClear obeys the write masks, and transparent blending leaves depth writes off, so without
    // these lines the depth clear could do nothing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

void GpuDevice::BeginScenePass(bool shadowsOn) {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? _shadowTex : _dummyShadowTex);
    // Leaves unit 0 active, so that a later texture bind does not replace the shadow map on its
    // own unit.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

void GpuDevice::EndScenePass() {
    glBindVertexArray(0);
    // Opaque also turns depth writes back on after a transparent material.
    SetBlendState(BlendMode::Opaque);
}

// ---------------------------------------------------------------------------------------------
// Buffers

void GpuDevice::UploadInstances(const std::vector<uint8_t>& bytes) {
    // An empty list leaves the old contents in the buffer.
    if (bytes.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Capacity is in bytes and grows to twice the need, so slowly rising sizes seldom reallocate:
    // 1000 bytes into a new buffer reserve 2000, and a later 1800 fit as they are.
    if (bytes.size() > _instanceCapacity) {
        _instanceCapacity = bytes.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

void GpuDevice::UploadParticleQuads(const std::vector<GpuVertex>& quads) {
    if (quads.empty()) return;
    size_t quadCount = quads.size() / 4;
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(GpuVertex)),
                 quads.data(), GL_STREAM_DRAW);
    // The index pattern depends on the quad count alone, so it is rebuilt just when the count
    // outgrows it, to twice the need and at least 256 quads: 100 quads reserve 256, 300 reserve
    // 600.
    if (quadCount > _particleQuadCapacity) {
        _particleQuadCapacity = std::max<size_t>(quadCount * 2, 256);
        std::vector<uint32_t> idx;
        idx.reserve(_particleQuadCapacity * 6);
        for (uint32_t q = 0; q < _particleQuadCapacity; ++q) {
            uint32_t b = q * 4;
            // Quad q owns vertices 4q to 4q + 3 and is split from its first to its third vertex:
            // quad 1 gives 4, 5, 6 and 4, 6, 7.
            uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            idx.insert(idx.end(), tri, tri + 6);
        }
        // This fills _particleIbo, because the vertex array bound above carries that element
        // buffer binding.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
}

void GpuDevice::UploadGeometry(GpuGeometry& g, const std::vector<GpuVertex>& vertices,
                               const std::vector<uint32_t>& indices, bool stream,
                               const std::vector<GpuBoneVertex>* bones) {
    uint32_t gen = Window::ContextGeneration();
    // Names from an older context are forgotten, not deleted; the zero vao then makes the next
    // block create new objects.
    if (g.generation != gen) {
        g.vao = g.vbo = g.ibo = g.boneVbo = 0;
        g.generation = gen;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    GLenum usage = stream ? GL_STREAM_DRAW : GL_DYNAMIC_DRAW;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), usage);
    // The attribute pointers capture the buffer bound to GL_ARRAY_BUFFER now, so this has to come
    // before the bone buffer takes over that binding.
    GpuSetVertexLayout();
    if (bones) {
        if (!g.boneVbo) glGenBuffers(1, &g.boneVbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.boneVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(bones->size() * sizeof(GpuBoneVertex)), bones->data(),
                     usage);
        GpuSetBoneLayout();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), usage);
    // Unbinding keeps a later element buffer bind from changing this vertex array.
    glBindVertexArray(0);
}

void GpuDevice::ReleaseGeometry(GpuGeometry& g) {
    // One test of vao covers the vertex and index buffers too, since UploadGeometry makes them
    // together; the bone buffer is optional and has its own test.
    if (g.vao && g.generation == Window::ContextGeneration()) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        if (g.boneVbo) glDeleteBuffers(1, &g.boneVbo);
    }
    g.vao = g.vbo = g.ibo = g.boneVbo = 0;
}

bool GpuDevice::SkinningAvailable() {
    // A property of the context, asked once per context.
    static uint32_t checkedGeneration = 0;
    static bool available = false;
    uint32_t gen = Window::ContextGeneration();
    // Returns before touching the cached answer, so a call made too early does not settle the
    // result for a later context.
    if (gen == 0) return false;
    if (gen == checkedGeneration) return available;
    checkedGeneration = gen;
    GLint vectors = 0, attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    // The palette plus room for the camera and outline uniforms.
    const int needed = Shader::kBonePaletteSize * 4 + 16;
    // A matrix takes four uniform vectors, so a palette of 64, for example, would need 64 * 4 + 16
    // = 272. Attribute locations count from 0, hence the strict comparison: location 9 needs at
    // least 10 attributes.
    available = vectors >= needed && attributes > static_cast<GLint>(kAttrBoneWeight);
    if (!available)
        Log::Info("Renderer: the vertex stage has " + std::to_string(vectors) +
                  " uniform vectors (" + std::to_string(needed) +
                  " needed for the bone palette); skinned meshes are skinned on the CPU");
    return available;
}

// ---------------------------------------------------------------------------------------------
// Shadow map

bool GpuDevice::BeginShadowPass(int size) {
    // The map is remade when there is none or the size changes; otherwise the same texture is
    // cleared and used again.
    if (!_shadowFbo || _shadowSize != size) {
        if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
        if (_shadowTex) glDeleteTextures(1, &_shadowTex);
        glGenTextures(1, &_shadowTex);
        glBindTexture(GL_TEXTURE_2D, _shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // In comparison mode a shadow sampler returns the result of the depth test instead of the
        // depth. Linear filtering typically blends the results of neighbouring texels, which
        // softens shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &_shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTex, 0);
        // With a depth attachment alone there is no colour to write or read, and some GL versions
        // call the framebuffer incomplete unless both are switched off.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: the shadow map is incomplete; shadows are off");
            return false;
        }
        _shadowSize = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, size, size);
    // Depth writes must be on before the clear, or the previous map's depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, by a part that grows with the slope and a
    // constant part, so that lit surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    return true;
}

void GpuDevice::EndShadowPass() {
    // The shadow framebuffer, its viewport and the disabled culling stay in force, so the caller
    // has to bind its own target and set its viewport before drawing the scene.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---------------------------------------------------------------------------------------------
// Programs and state

void GpuDevice::UseProgram(Shader::Program& program) {
    glUseProgram(program.id);
    // Draw uses this address later, so the program must outlive its time as the current one.
    _program = &program;
}

void GpuDevice::SetViewProjection(Shader::Program& program, const Matrix4& viewProj) {
    // glUniform calls act on the current program, so UseProgram must have been called with this
    // same program. The same holds for the other methods that set uniforms.
    glUniformMatrix4fv(program.Location("u_viewProj"), 1, GL_FALSE, viewProj.m);
}

void GpuDevice::SetPassValues(Shader::Program& p, const GpuPassValues& pass) {
    glUniformMatrix4fv(p.Location("u_viewProj"), 1, GL_FALSE, pass.viewProj.m);
    glUniform3f(p.Location("u_cameraPos"), pass.cameraPos.x, pass.cameraPos.y, pass.cameraPos.z);
    glUniform3f(p.Location("u_toLight"), pass.toLight.x, pass.toLight.y, pass.toLight.z);
    glUniform3f(p.Location("u_lightColor"), pass.lightColor.r, pass.lightColor.g,
                pass.lightColor.b);
    const Color& sky = pass.ambientSky;
    const Color& ground = pass.ambientGround;
    glUniform3f(p.Location("u_ambientSky"), sky.r, sky.g, sky.b);
    glUniform3f(p.Location("u_ambientGround"), ground.r, ground.g, ground.b);
    glUniform1f(p.Location("u_rimStrength"), pass.rimStrength);
    const Color& fc = pass.fogColor;
    glUniform4f(p.Location("u_fogColor"), fc.r, fc.g, fc.b, fc.a);
    glUniform3f(p.Location("u_fogParams"), pass.fogStart, pass.fogEnd, pass.fog ? 1.0f : 0.0f);
    glUniform1i(p.Location("u_shadowMap"), kShadowUnit);
    glUniformMatrix4fv(p.Location("u_shadowMatrix"), 1, GL_FALSE, pass.shadowMatrix.m);
    // Holds the strength, the size of one texel in texture coordinates (1 / 2048 for a 2048 map)
    // and an on/off flag. Before a map exists the texel size is 0, which avoids dividing by zero.
    glUniform3f(p.Location("u_shadowParams"), pass.shadowStrength,
                _shadowSize > 0 ? 1.0f / _shadowSize : 0.0f, pass.shadowsOn ? 1.0f : 0.0f);
}

void GpuDevice::ApplyMaterial(Shader::Program& p, Material& material) {
    int unit = 0;
    for (const ShaderProperty& prop : material.shader()->Properties()) {
        int loc = p.Location(prop.name);
        // A property the program does not read is skipped before it takes up a texture unit.
        if (loc < 0) continue;
        switch (prop.type) {
            case ShaderPropertyType::Color: {
                Color c = material.GetColor(prop.name);
                glUniform4f(loc, c.r, c.g, c.b, c.a);
                break;
            }
            case ShaderPropertyType::Float:
                glUniform1f(loc, material.GetFloat(prop.name));
                break;
            case ShaderPropertyType::Texture: {
                // Units 0 to 6 belong to the material; an eighth texture is skipped so that it
                // cannot replace the shadow map on unit 7.
                if (unit >= kShadowUnit) break;
                // Select the unit first: a first upload binds on the active unit, and the
                // shadow map's unit must never be the one that is active then.
                glActiveTexture(GL_TEXTURE0 + unit);
                std::shared_ptr<Texture> t = material.GetTexture(prop.name);
                unsigned name = t ? t->GpuTexture() : 0;
                // A missing texture, or one without a GPU name, becomes white, so the sampler does
                // not read what an earlier material left on this unit.
                if (!name) name = Texture::White()->GpuTexture();
                glBindTexture(GL_TEXTURE_2D, name);
                glUniform1i(loc, unit);
                ++unit;
                break;
            }
        }
    }
    SetBlendState(material.Blend());
    SetCullState(material.Cull());
}

void GpuDevice::SetBlendState(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::AlphaBlend:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 +
            // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5. An opaque target stays at
            // 1.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still depth tested but do not write depth, so they cannot
            // hide others drawn after them.
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds the source colour scaled by its alpha; the zero and one factors keep the
            // target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

void GpuDevice::SetCullState(CullMode cull) {
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
}

// ---------------------------------------------------------------------------------------------
// Outlines

void GpuDevice::BeginOutlineMarks(Shader::Program& mark, const Matrix4& viewProj) {
    glEnable(GL_STENCIL_TEST);
    // The stencil clear obeys this mask, so it has to be opened first.
    glStencilMask(0xff);
    glClear(GL_STENCIL_BUFFER_BIT);
    // The test passes everywhere and GL_REPLACE writes the reference, so covered pixels become 1
    // and the rest stay 0.
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    // Silhouettes are marked even where something covers them, so a hull drawn through walls still
    // leaves the inside of its object free.
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    UseProgram(mark);
    glUniformMatrix4fv(mark.Location("u_viewProj"), 1, GL_FALSE, viewProj.m);
}

void GpuDevice::BeginOutlineHulls(Shader::Program& hull, const Matrix4& viewProj, float viewportW,
                                  float viewportH) {
    // Builds on the state of BeginOutlineMarks, which must come first: the stencil test, the
    // marks, and culling and depth writes being off all carry over.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Passes where no mark was set, so just the rim of a hull outside the silhouettes shows.
    // GL_KEEP below leaves the marks intact for the hulls that follow.
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseProgram(hull);
    glUniformMatrix4fv(hull.Location("u_viewProj"), 1, GL_FALSE, viewProj.m);
    glUniform2f(hull.Location("u_viewportSize"), viewportW, viewportH);
}

void GpuDevice::SetOutlineStyle(Shader::Program& hull, bool throughWalls, float width,
                                const Color& color) {
    // Needed before the first hull, since the marks step left the depth test passing everywhere.
    glDepthFunc(throughWalls ? GL_ALWAYS : GL_LEQUAL);
    glUniform1f(hull.Location("u_outlineWidth"), width);
    glUniform4f(hull.Location("u_outlineColor"), color.r, color.g, color.b, color.a);
}

void GpuDevice::EndOutlines() {
    // Colour writes come back in BeginOutlineHulls, not here, so marks must be followed by hulls.
    // Culling stays off until SetCullState runs again.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}

// ---------------------------------------------------------------------------------------------
// Draws

// Palettes go to GL as one run of floats.
static_assert(sizeof(Matrix4) == 16 * sizeof(float));

void GpuDevice::Draw(const GpuDraw& d) {
    glBindVertexArray(d.vao);
    const void* offset = reinterpret_cast<const void*>(d.indexOffset);
    // Bones take precedence over instances, and instances over the constant matrix.
    if (d.boneCount > 0 && _program) {
        // The count is capped at the palette size. The matrices lie one after another in memory,
        // so a pointer to the first reaches them all.
        glUniformMatrix4fv(_program->Location("u_bones"),
                           std::min(d.boneCount, Shader::kBonePaletteSize), GL_FALSE, d.bones->m);
        glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT, offset);
        return;
    }
    if (d.instanceCount > 0) {
        // The instance pointers capture the buffer bound now, and they are stored in d.vao.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        GpuEnableInstanceLayout(d.instanceOffset);
        glDrawElementsInstanced(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT, offset,
                                d.instanceCount);
        return;
    }
    // Switches off instance arrays that an earlier instanced draw may have left enabled in this
    // vertex array. The constant values belong to the context, not the vertex array, so they are
    // set for each such draw.
    GpuSetConstantInstance(d.model);
    glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT, offset);
}
