/*
 * Opens an SDL window with an OpenGL ES context and manages the buffers that frames are drawn
 * into. A frame starts with BindFrameBuffer, which marks it unresolved; Present and ReadPixels
 * both go through Resolve, so they read the single-sample buffer whether or not multisampling is
 * on. A size change, from Resize or from an SDL event through SdlEvents::ToWindow, destroys the
 * buffers, creates them anew and then tells Screen. The open window and its context generation
 * live in file-level globals, which the constructor sets once a context exists and the destructor
 * clears.
 */
#include "engine/platform/Window.h"

#include "engine/platform/private/SdlEvents.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace {

// Keeps the GL driver libraries that SDL, libepoxy and EGL loaded mapped for the rest of the
// process. Closing the video subsystem would unload them while allocations they made are still
// referenced from their own static data (a leak checker then reports those), and every later
// window would load and set them up again.
void PinDriverLibraries() {
    std::vector<std::string> names;
    // Names are collected first and opened after the walk, so the loader's list isn't changed
    // while it is being iterated. RTLD_NOLOAD then touches just libraries that are already mapped,
    // and RTLD_NODELETE keeps them so.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view part : {"libEGL", "libGLES", "_dri.so", "libgallium", "libglapi"})
                if (name.find(part) != std::string_view::npos) {
                    static_cast<std::vector<std::string>*>(out)->emplace_back(name);
                    // One matching part is enough; going on could list the same library twice.
                    break;
                }
            // Zero tells dl_iterate_phdr to continue with the next library.
            return 0;
        },
        &names);
    // The handles are never closed: that is the point.
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

Window* g_current = nullptr;
uint32_t g_generation = 0;
// Counts up from 1 and is not reset, so a generation isn't reused and 0 can mean no context. The
// first window gets 1, closing it sets g_generation to 0, and the second window gets 2.
uint32_t g_nextGeneration = 1;

std::string GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString returns null on an error, and building a std::string from null is undefined.
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

Window::Window(const WindowConfig& config) {
    // Returning here leaves _context null, so IsOpen is false and this object's destructor does
    // nothing to the window already open.
    if (g_current) {
        Log::Error("Window: a window is already open; only one is supported");
        return;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    _headless = config.headless || (driver && std::strcmp(driver, "offscreen") == 0);
    _width = config.width > 0 ? config.width : 540;
    _height = config.height > 0 ? config.height : 960;
    _vsync = config.vsync;
    // With 0 configured, a visible window asks for 4 samples and a headless one for 1. The
    // driver's limit is applied further down, once a context exists to ask.
    _samples = config.samples > 0 ? config.samples : (_headless ? 1 : 4);

    // The offscreen driver gives an EGL context on Mesa without any display server; the
    // override wins over an SDL_VIDEODRIVER naming a display driver.
    if (_headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Fingers arrive as touch events only; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The result is kept rather than tested at once, so that the hint is reset on the failure path
    // too.
    int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The choice of driver is made; a later visible window must not inherit it.
    if (_headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        Log::Error(std::string("Window: SDL video failed to start: ") + SDL_GetError());
        return;
    }
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both. Depth, stencil and multisampling are not requested here because
    // CreateFrameBuffers provides them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_headless)
        flags |= SDL_WINDOW_HIDDEN;
    else if (config.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    std::string title = config.title.empty() ? "Rubble" : config.title;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               _width, _height, flags);
    // From here on each failure undoes the earlier steps in reverse order and leaves _window null,
    // so that SdlEvents::Handle reports a closed window.
    if (!_window) {
        Log::Error(std::string("Window: cannot create the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return;
    }
    SDL_GLContext context = SDL_GL_CreateContext(static_cast<SDL_Window*>(_window));
    if (!context) {
        Log::Error(std::string("Window: cannot create an OpenGL ES 3.0 context: ") +
                   SDL_GetError());
        SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return;
    }
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), context);
    // epoxy needs a current context to answer, hence the position after SDL_GL_MakeCurrent. Its
    // version number is ten times the major plus the minor, so 30 is 3.0.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        Log::Error("Window: the context is not OpenGL ES 3.0 or later");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return;
    }
    // Stored after the last early return: a non-null _context is what marks the window as open,
    // and the destructor cleans up only then.
    _context = context;
    PinDriverLibraries();
    _glVersion = GlString(GL_VERSION);
    _glRenderer = GlString(GL_RENDERER);
    if (!_headless) {
        SDL_GL_SetSwapInterval(_vsync ? 1 : 0);
        // With high DPI allowed, the drawable can have more pixels than the window size asked for,
        // so the members take the real pixel count.
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &_width, &_height);
    }

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than GL_MAX_SAMPLES makes storage allocation fail. A request for 8
    // on a driver that allows 4 becomes 4.
    if (_samples > maxSamples) _samples = maxSamples > 0 ? maxSamples : 1;

    g_current = this;
    g_generation = g_nextGeneration++;
    if (!CreateFrameBuffers()) {
        Log::Error("Window: the frame buffer is incomplete");
    }

    // A configured density wins, then the display's own if SDL can tell it, then 160.
    float dpi = config.dpi;
    if (dpi <= 0.0f && !_headless) {
        float ddpi = 0.0f;
        int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(_window));
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) dpi = ddpi;
    }
    _dpi = dpi > 0.0f ? dpi : 160.0f;
    Screen::SetDpi(_dpi);
    Screen::SetSize(_width, _height);
    Log::Info("Window: " + std::to_string(_width) + "x" + std::to_string(_height) +
              (_headless ? " offscreen, " : ", ") + _glVersion + ", " + _glRenderer);
}

// Frees in reverse order of creation: the buffers need the context to be alive, and the context
// goes before its window. A window that failed to open has already cleaned up and returns at once.
Window::~Window() {
    if (!_context) return;
    DestroyFrameBuffers();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _context = nullptr;
    _window = nullptr;
    g_current = nullptr;
    // Objects made in this context are gone with it; the next context starts fresh.
    g_generation = 0;
}

Window* Window::Current() {
    return g_current;
}

uint32_t Window::ContextGeneration() {
    return g_generation;
}

void Window::Resize(int width, int height) {
    if (!_context || width <= 0 || height <= 0) return;
    if (!_headless) {
        SDL_SetWindowSize(static_cast<SDL_Window*>(_window), width, height);
        // The drawable size SDL reports replaces the arguments, so the comparison below and the
        // new buffers use real pixels.
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &width, &height);
    }
    // An unchanged size keeps the buffers and the picture in them; a rebuild would clear both.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    DestroyFrameBuffers();
    CreateFrameBuffers();
    Screen::SetSize(_width, _height);
}

void Window::BindFrameBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, FrameBufferId());
    glViewport(0, 0, _width, _height);
    // Only this call marks the frame as unresolved. Drawing that follows a Present or ReadPixels
    // needs a new bind first, or Resolve will skip it when multisampling is on.
    _resolved = false;
}

void Window::Present() {
    if (!_context) return;
    Resolve();
    if (_headless) {
        // With no swap to push the commands out, a flush submits them to the driver.
        glFlush();
        return;
    }
    // The frame is single-sampled by now, so this copy to the window's own framebuffer (0) is a
    // plain one-to-one blit.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
    // The window's framebuffer stays bound, so the next frame must begin with BindFrameBuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Window::ReadPixels(std::vector<uint8_t>& rgba) {
    if (!_context) return false;
    // glReadPixels cannot read a multisampled framebuffer, so the samples are merged into _fbo
    // first.
    Resolve();
    // The cast comes first so that the product is computed in size_t and can't overflow int.
    rgba.assign(static_cast<size_t>(_width) * _height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(rgba.size());
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows start at the bottom; images start at the top.
    size_t stride = static_cast<size_t>(_width) * 4;
    // Copies rows in reverse: with a height of 3, image row 0 comes from GL row 2 and image row 2
    // from GL row 0.
    for (int y = 0; y < _height; ++y)
        std::memcpy(&rgba[y * stride], &rows[(_height - 1 - y) * stride], stride);
    return true;
}

// Handles size events of this window alone. Other window events return false, even when they
// belong to it.
bool SdlEvents::ToWindow(Window& window, const SDL_Event& event) {
    SDL_Window* handle = Handle(window);
    if (event.type != SDL_WINDOWEVENT || !handle) return false;
    if (event.window.windowID != SDL_GetWindowID(handle)) return false;
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        event.window.event == SDL_WINDOWEVENT_RESIZED) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(handle, &w, &h);
        // SDL may send both event types for one change, and Resize has already updated the
        // members; the comparison avoids a second rebuild. A zero size keeps the old buffers.
        if (w > 0 && h > 0 && (w != window._width || h != window._height)) {
            window._width = w;
            window._height = h;
            window.DestroyFrameBuffers();
            window.CreateFrameBuffers();
            Screen::SetSize(window._width, window._height);
        }
        return true;
    }
    return false;
}

SDL_Window* SdlEvents::Handle(const Window& window) {
    return static_cast<SDL_Window*>(window._window);
}

bool Window::CreateFrameBuffers() {
    // Builds one framebuffer with colour and depth-stencil storage at the current size and reports
    // whether GL accepts it. The names go straight into the members, so DestroyFrameBuffers can
    // free them even if the check fails.
    auto make = [this](unsigned& fbo, unsigned& color, unsigned& depth, int samples) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _width, _height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, _width,
                                             _height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    bool ok = make(_fbo, _colorRb, _depthRb, 1);
    // make stands before ok so that the multisampled set is built even when the first one is
    // incomplete.
    if (_samples > 1) ok = make(_msaaFbo, _msaaColorRb, _msaaDepthRb, _samples) && ok;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // make leaves the buffer it built last bound. Binding again sets the viewport as well, and the
    // clear gives new storage, whose contents are undefined, a defined opaque black.
    BindFrameBuffer();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return ok;
}

void Window::DestroyFrameBuffers() {
    unsigned fbos[] = {_fbo, _msaaFbo};
    unsigned rbs[] = {_colorRb, _depthRb, _msaaColorRb, _msaaDepthRb};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (unsigned f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (unsigned r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    // Zeroed names make a second call harmless and let CreateFrameBuffers start afresh.
    _fbo = _colorRb = _depthRb = _msaaFbo = _msaaColorRb = _msaaDepthRb = 0;
}

void Window::Resolve() {
    // Without multisampling, drawing goes directly into _fbo, so there is nothing to copy.
    if (_resolved || _samples <= 1) {
        _resolved = true;
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    // OpenGL ES requires equal rectangles and matching colour formats when resolving samples; both
    // buffers are RGBA8 of the same size. Depth and stencil are not copied.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Puts the drawing buffer back for reading and writing, undoing the split binding above.
    glBindFramebuffer(GL_FRAMEBUFFER, FrameBufferId());
    _resolved = true;
}
