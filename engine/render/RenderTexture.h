#pragma once

#include <memory>

#include "engine/render/Texture.h"

// A texture cameras draw into (e.g. a 3D model shown inside a UI rectangle), with its own
// depth and stencil buffer. Its pixels live only on the GPU.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    // A new render target of the given size in pixels.
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    // Changes the size (the contents are lost).
    void Resize(int width, int height);
    // Binds it for drawing and sets the viewport to all of it; false without a context.
    bool Bind();
    // The colour texture's GL name (creating the target if needed).
    unsigned GpuTexture() const override;

private:
    bool Ensure() const;
    void ReleaseGpu() const;

    mutable unsigned _fbo = 0;
    mutable unsigned _color = 0;
    mutable unsigned _depth = 0;
    mutable uint32_t _gpuGeneration = 0;
    mutable int _gpuWidth = 0;
    mutable int _gpuHeight = 0;
};
