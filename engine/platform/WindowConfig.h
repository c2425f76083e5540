#pragma once

#include <string>

// How to open the window. Zero values mean the defaults.
struct WindowConfig {
    // Drawable size in pixels (default 540 x 960, portrait).
    int width = 0;
    int height = 0;
    std::string title;
    // No visible window: SDL's offscreen video driver (EGL on Mesa) and an exact-size
    // framebuffer object. Also chosen when SDL_VIDEODRIVER is "offscreen".
    bool headless = false;
    // Multisample count of the frame (0 = 4 for windows, 1 for headless; 1 turns it off).
    int samples = 0;
    // Pixel density to report (0 = the display's, or 160 headless).
    float dpi = 0.0f;
    // Lets the user resize a visible window.
    bool resizable = true;
    // Waits for the display at each Present (visible windows only).
    bool vsync = true;
};
