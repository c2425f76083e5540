/*
 * Drains SDL's event queue, sending window and application events to the window and engine and the
 * rest to the input queue. Polling comes before BeginFrame so that events already waiting belong
 * to this frame, not the next.
 */
#include "engine/platform/InputModule.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/platform/private/SdlEvents.h"

void InputModule::Input() {
    PollPlatform();
    ::Input::BeginFrame();
}

void InputModule::PollPlatform() {
    // Without SDL's event system there is nothing to poll, but Input still calls BeginFrame, so
    // injected events arrive.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            if (Window* w = Window::Current()) SdlEvents::ToWindow(*w, e);
            if (Engine::HasCurrent()) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    Engine::Current().SetApplicationFocus(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    Engine::Current().SetApplicationFocus(false);
            }
            continue;
        }
        if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) {
            if (Engine::HasCurrent())
                Engine::Current().SetApplicationFocus(e.type == SDL_APP_DIDENTERFOREGROUND);
            continue;
        }
        SdlEvents::ToInput(e);
    }
}
