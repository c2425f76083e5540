/*
 * Gives a texture its own framebuffer, with colour and depth-stencil storage that is made only
 * when someone binds it or asks for its GL name. Both paths go through Ensure, which compares the
 * stored size and context generation with the current ones and rebuilds when they differ. Resize
 * therefore only records the new size, and the GL work waits for the next use.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

RenderTexture::RenderTexture(int width, int height)
    : Texture(std::max(width, 1), std::max(height, 1), true) {
    _mipmaps = false;
    _wrap = WrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    ReleaseGpu();
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
}

void RenderTexture::Resize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    ++_version;
}

bool RenderTexture::Bind() {
    if (!Ensure()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _width, _height);
    return true;
}

unsigned RenderTexture::GpuTexture() const {
    return Ensure() ? _color : 0;
}

bool RenderTexture::Ensure() const {
    uint32_t generation = Window::ContextGeneration();
    if (generation == 0) return false;
    if (generation != _gpuGeneration) {
        // These names belonged to a context that is gone. They are forgotten, not deleted, because
        // the same numbers may name other objects in the new one.
        _fbo = _color = _depth = 0;
        _gpuGeneration = generation;
    }
    if (_fbo && _gpuWidth == _width && _gpuHeight == _height) return true;
    ReleaseGpu();
    _gpuGeneration = generation;
    GLint previous = 0;
    // GpuTexture can be called while another target is being drawn, so the framebuffer binding is
    // put back afterwards.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &_color);
    glBindTexture(GL_TEXTURE_2D, _color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    ApplySampling(false);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!ok) {
        Log::Error("RenderTexture: the render target is incomplete");
        // Leaves nothing half built, so the next use tries again from the start.
        ReleaseGpu();
        return false;
    }
    _gpuWidth = _width;
    _gpuHeight = _height;
    return true;
}

void RenderTexture::ReleaseGpu() const {
    if (_gpuGeneration == Window::ContextGeneration() && _gpuGeneration != 0) {
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_color) glDeleteTextures(1, &_color);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
    }
    _fbo = _color = _depth = 0;
    _gpuWidth = _gpuHeight = 0;
}
