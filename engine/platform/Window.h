#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/WindowConfig.h"

// The one window with its OpenGL ES 3.0 context (through SDL2, functions through libepoxy).
// Every frame is drawn into the window's own framebuffer object of the drawable size, so
// sizes are exact and screenshots read the finished frame in windows and headless alike;
// Present copies it to the screen. Creating a second window while one is open is an error.
class Window {
public:
    // Opens the window and its context; IsOpen tells whether it worked (a log line says why not).
    explicit Window(const WindowConfig& config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The open window, or null.
    static Window* Current();
    // Increases each time a context is created or destroyed; 0 while no context is live.
    // GPU objects remember the generation they were made in and are rebuilt after a change.
    static uint32_t ContextGeneration();

    // True when the context exists and drawing works.
    bool IsOpen() const { return _context != nullptr; }
    // True without a visible window.
    bool Headless() const { return _headless; }
    // Drawable width in pixels.
    int Width() const { return _width; }
    // Drawable height in pixels.
    int Height() const { return _height; }
    // Pixel density in dots per inch (the display's, the configured one, or 160).
    float Dpi() const { return _dpi; }
    // Multisample count of the frame buffer.
    int Samples() const { return _samples; }
    // The GL version text of the context ("OpenGL ES 3.2 Mesa ...").
    const std::string& GlVersion() const { return _glVersion; }
    // The GL renderer text ("llvmpipe ...").
    const std::string& GlRenderer() const { return _glRenderer; }

    // Changes the drawable size in pixels (rotation is a swap of width and height); the frame
    // buffer and Screen follow.
    void Resize(int width, int height);
    // Binds the frame buffer for drawing and sets the viewport to the whole frame.
    void BindFrameBuffer();
    // The GL name of the frame buffer drawn into (the multisampled one when samples > 1).
    unsigned FrameBufferId() const { return _samples > 1 ? _msaaFbo : _fbo; }
    // Ends a frame: resolves multisampling, shows the frame on a visible window.
    void Present();
    // Reads the last finished frame as RGBA bytes, top row first; false when closed.
    bool ReadPixels(std::vector<uint8_t>& rgba);

private:
    friend struct SdlEvents;

    bool CreateFrameBuffers();
    void DestroyFrameBuffers();
    void Resolve();

    void* _window = nullptr;  // the SDL window
    void* _context = nullptr;
    std::string _glVersion;
    std::string _glRenderer;
    bool _headless = false;
    bool _vsync = true;
    int _width = 0;
    int _height = 0;
    float _dpi = 160.0f;
    int _samples = 1;
    unsigned _fbo = 0;
    unsigned _colorRb = 0;
    unsigned _depthRb = 0;
    unsigned _msaaFbo = 0;
    unsigned _msaaColorRb = 0;
    unsigned _msaaDepthRb = 0;
    bool _resolved = false;
};
