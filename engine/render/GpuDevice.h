#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "engine/render/GpuDraw.h"
#include "engine/render/GpuGeometry.h"
#include "engine/render/GpuPassValues.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

struct GpuBoneVertex;
struct GpuVertex;
struct Rect;

// The renderer's only door to the GPU: its buffers (instances, particle quads, geometry),
// images (the shadow map), programs and their uniforms, the fixed-function state and the
// passes (frame, camera, shadow, outlines). It holds the GPU objects of the current context
// and makes them again when the context changes. No GL type crosses this header.
class GpuDevice {
public:
    // Texture unit of the shadow map; material textures use the units below it.
    static constexpr int kShadowUnit = 7;

    GpuDevice() = default;
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    // Frame and camera passes.
    // Makes the objects of a new context if needed and sets the frame-wide state.
    void BeginFrame();
    // Clears the bound frame buffer to black (a frame with no camera).
    void ClearAll();
    // Sets the viewport to a pixel rectangle of the bound target.
    void SetViewport(const Rect& px);
    // Clears depth and stencil inside the rectangle, and the colour too when given one.
    void ClearRect(const Rect& px, const Color* color);
    // Binds the shadow map (or an empty one when off) and sets the scene's depth test.
    void BeginScenePass(bool shadowsOn);
    // Leaves no vertex array bound and opaque blending on.
    void EndScenePass();

    // Buffers.
    // Replaces the contents of the instance buffer (bytes of GpuInstance).
    void UploadInstances(const std::vector<uint8_t>& bytes);
    // Replaces the particle quads (four vertices each) and makes sure the index buffer covers
    // them; draw them from ParticleVertexArray.
    void UploadParticleQuads(const std::vector<GpuVertex>& quads);
    unsigned ParticleVertexArray() const { return _particleVao; }
    // Uploads vertices and indices into g, making its objects first when it has none (or
    // they belong to an older context); stream for data replaced every frame. bones, when
    // given, holds one GpuBoneVertex per vertex for the skinned programs.
    static void UploadGeometry(GpuGeometry& g, const std::vector<GpuVertex>& vertices,
                               const std::vector<uint32_t>& indices, bool stream,
                               const std::vector<GpuBoneVertex>* bones = nullptr);
    // Whether this context's vertex stage holds the skinned programs' bone palette (checked
    // once per context, with a log line when it does not).
    static bool SkinningAvailable();
    // Deletes g's objects when they belong to the current context; leaves g empty.
    static void ReleaseGeometry(GpuGeometry& g);

    // The shadow map.
    // Makes the shadow map at size pixels if needed, binds it and sets the depth-only state;
    // false (with a log line) when the GPU cannot render into it.
    bool BeginShadowPass(int size);
    // Ends the shadow pass's polygon offset.
    void EndShadowPass();
    // The side of the shadow map in pixels (0 before one was made).
    int ShadowMapSize() const { return _shadowSize; }

    // Programs and state.
    // Makes the program current.
    void UseProgram(Shader::Program& program);
    // Sets the program's view-projection matrix.
    void SetViewProjection(Shader::Program& program, const Matrix4& viewProj);
    // Sets every pass value the program reads.
    void SetPassValues(Shader::Program& program, const GpuPassValues& pass);
    // Sets the material's properties on the current program (textures on units below the
    // shadow unit) and its blend and cull state.
    void ApplyMaterial(Shader::Program& program, Material& material);
    // Blending and depth writes for a blend mode.
    static void SetBlendState(BlendMode blend);
    // Face culling for a cull mode.
    static void SetCullState(CullMode cull);

    // Outlines: first the outlined silhouettes are marked in the stencil (mark program), then
    // the hulls are drawn where nothing is marked (hull program), one style at a time.
    void BeginOutlineMarks(Shader::Program& mark, const Matrix4& viewProj);
    void BeginOutlineHulls(Shader::Program& hull, const Matrix4& viewProj, float viewportW,
                           float viewportH);
    // The width (pixels) and colour of the next hulls; throughWalls draws them over anything.
    void SetOutlineStyle(Shader::Program& hull, bool throughWalls, float width, const Color& color);
    // Back to the scene state: no stencil, no blending, depth test and writes on.
    void EndOutlines();

    // Draws (with the draw's bone palette set on the current program when it has one).
    void Draw(const GpuDraw& draw);

private:
    uint32_t _generation = 0;
    // The program made current last (bone palettes go to it).
    Shader::Program* _program = nullptr;
    unsigned _instanceVbo = 0;
    size_t _instanceCapacity = 0;
    unsigned _particleVao = 0;
    unsigned _particleVbo = 0;
    unsigned _particleIbo = 0;
    size_t _particleQuadCapacity = 0;
    unsigned _shadowFbo = 0;
    unsigned _shadowTex = 0;
    int _shadowSize = 0;
    unsigned _dummyShadowTex = 0;
};
