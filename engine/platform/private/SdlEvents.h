#pragma once

#include <SDL2/SDL.h>

class Window;

// The SDL side of the window and the input, for the platform module's own sources (and its
// tests): public headers stay free of SDL types.
struct SdlEvents {
    // Turns one SDL event into queued input (mouse, touch, keys, quit); window events are not
    // handled here. Returns true when the event was input.
    static bool ToInput(const SDL_Event& event);
    // Reacts to window events (resize, rotation, size changes); true when handled.
    static bool ToWindow(Window& window, const SDL_Event& event);
    // The SDL window of a window (null when closed).
    static SDL_Window* Handle(const Window& window);
};
