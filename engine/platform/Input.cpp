/*
 * Gathers SDL and injected events in queues that BeginFrame turns into one frame's events.
 * BeginFrame then replays those events to update the pressed pointers, held keys and last
 * positions, so the queries below do not see a queued event until the next BeginFrame. The quit
 * flag skips the queue and takes effect at once. All of it lives in one InputState, looked up on
 * each call, and nothing here locks it.
 */
#include "engine/platform/Input.h"

#include "engine/platform/private/SdlEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

namespace {

struct InputState {
    std::vector<PointerEvent> queuedPointers;
    std::vector<KeyEvent> queuedKeys;
    std::vector<PointerEvent> framePointers;
    std::vector<KeyEvent> frameKeys;
    std::string queuedText;
    std::string frameText;
    // Last queued position per pointer, for the deltas of queued events.
    std::map<int, Vector2> queuedPositions;
    // Positions as of the frame's events; queuedPositions may already be ahead of them. Entries
    // stay after the pointer goes up.
    std::map<int, Vector2> positions;
    std::set<int> pressed;
    std::set<int> keysHeld;
    // Pointer id of each finger now touching: added on finger down, erased on finger up. Id 0
    // belongs to the mouse.
    std::map<SDL_FingerID, int> fingers;
    bool quit = false;
};

// The running engine owns the input (a new engine starts with nothing queued or held); engine-
// less use (the platform's own tests) has one for the process.
InputState& CurrentInputState() {
    if (Engine::HasCurrent()) return Engine::Current().Owned<InputState>();
    static InputState process;
    return process;
}

void Queue(PointerPhase phase, Vector2 position, int id) {
    InputState& s = CurrentInputState();
    PointerEvent e;
    e.pointerId = id;
    e.phase = phase;
    e.position = position;
    auto it = s.queuedPositions.find(id);
    // A Down keeps the default delta, so the jump from the last release does not count as a drag.
    // Down at (10, 10) then Move to (13, 14) gives the Move a delta of (3, 4).
    if (it != s.queuedPositions.end() && phase != PointerPhase::Down)
        e.delta = position - it->second;
    s.queuedPositions[id] = position;
    s.queuedPointers.push_back(e);
}

// SDL reports mouse positions in window coordinates with y down; convert to drawable pixels
// with y up (the drawable can be larger than the window on high-density displays).
Vector2 MousePixels(SDL_Window* window, int x, int y) {
    // The scale stays 1 when there is no window or a size comes back as zero, which also avoids
    // dividing by zero.
    float sx = 1.0f, sy = 1.0f;
    if (window) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
            sx = static_cast<float>(dw) / ww;
            sy = static_cast<float>(dh) / wh;
        }
    }
    // The half moves the point to the middle of its window pixel. With a 400x300 window, an
    // 800x600 drawable and a screen height of 600, window pixel (0, 0) becomes (1, 599).
    return {(x + 0.5f) * sx, static_cast<float>(Screen::Height()) - (y + 0.5f) * sy};
}

// Returns -1 for an unknown finger unless create is set, in which case the finger gets an id.
int FingerId(SDL_FingerID finger, bool create) {
    InputState& s = CurrentInputState();
    auto it = s.fingers.find(finger);
    if (it != s.fingers.end()) return it->second;
    if (!create) return -1;
    // The smallest id from 1 that no finger holds, so ids stay small and are reused.
    int id = 1;
    // With ids 1 and 3 held, 1 is taken and 2 is free, so the new finger gets 2.
    for (;;) {
        bool taken = false;
        for (const auto& [f, i] : s.fingers) taken |= i == id;
        if (!taken) break;
        ++id;
    }
    s.fingers[finger] = id;
    return id;
}

}  // namespace

// The reference is to the live frame list, whose contents the next BeginFrame replaces. Injecting
// while looping over it is fine, as that appends to the queue instead.
const std::vector<PointerEvent>& Input::PointerEvents() {
    return CurrentInputState().framePointers;
}

const std::vector<KeyEvent>& Input::KeyEvents() {
    return CurrentInputState().frameKeys;
}

void Input::InjectPointer(PointerPhase phase, Vector2 position, int pointerId) {
    Queue(phase, position, pointerId);
}

void Input::InjectKey(int key, bool down) {
    // The repeat flag is false, so an injected press counts for GetKeyDown.
    CurrentInputState().queuedKeys.push_back({key, down, false});
}

const std::string& Input::TextInput() {
    return CurrentInputState().frameText;
}

void Input::InjectText(const std::string& utf8) {
    CurrentInputState().queuedText += utf8;
}

void Input::SetTextInputActive(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Returns false only for event types it does not handle; an event it deliberately ignores, such as
// a right click, still returns true.
bool SdlEvents::ToInput(const SDL_Event& event) {
    InputState& s = CurrentInputState();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;  // fingers come as touch
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            Vector2 p = MousePixels(SDL_GetWindowFromID(event.button.windowID), event.button.x,
                                    event.button.y);
            Queue(event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, p, 0);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Only drags are pointer moves: the UI has no hover.
            if (!(event.motion.state & SDL_BUTTON_LMASK)) return true;
            Vector2 p = MousePixels(SDL_GetWindowFromID(event.motion.windowID), event.motion.x,
                                    event.motion.y);
            Queue(PointerPhase::Move, p, 0);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are normalised to the window, y down.
            Vector2 p{event.tfinger.x * Screen::Width(),
                      (1.0f - event.tfinger.y) * Screen::Height()};
            if (event.type == SDL_FINGERDOWN) {
                Queue(PointerPhase::Down, p, FingerId(event.tfinger.fingerId, true));
            } else {
                // A finger whose down was not recorded, for instance because Reset came in
                // between, has no id, and its motion and release are dropped.
                int id = FingerId(event.tfinger.fingerId, false);
                if (id < 0) return true;
                if (event.type == SDL_FINGERUP) {
                    Queue(PointerPhase::Up, p, id);
                    // Erased only after the Up is queued with its id. A finger landing later in
                    // the same frame may reuse that id; the event order keeps the two touches
                    // apart.
                    s.fingers.erase(event.tfinger.fingerId);
                } else {
                    Queue(PointerPhase::Move, p, id);
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            s.queuedKeys.push_back({static_cast<int>(event.key.keysym.sym),
                                    event.type == SDL_KEYDOWN, event.key.repeat != 0});
            return true;
        case SDL_TEXTINPUT:
            s.queuedText += event.text.text;
            return true;
        case SDL_QUIT:
            s.quit = true;
            return true;
        default:
            return false;
    }
}

void Input::BeginFrame() {
    InputState& s = CurrentInputState();
    // Swapping hands the queue over without copying, but leaves last frame's events in the queue,
    // so each clear is needed to keep them from being delivered again.
    s.framePointers.swap(s.queuedPointers);
    s.queuedPointers.clear();
    s.frameKeys.swap(s.queuedKeys);
    s.queuedKeys.clear();
    s.frameText.swap(s.queuedText);
    s.queuedText.clear();
    // Replayed in order, so pressed shows the end of the frame: a Down and Up in one frame leave
    // the pointer up, though both events are in the list.
    for (const PointerEvent& e : s.framePointers) {
        s.positions[e.pointerId] = e.position;
        if (e.phase == PointerPhase::Down) s.pressed.insert(e.pointerId);
        if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel)
            s.pressed.erase(e.pointerId);
    }
    for (const KeyEvent& k : s.frameKeys) {
        if (k.down)
            s.keysHeld.insert(k.key);
        else
            s.keysHeld.erase(k.key);
    }
}

bool Input::IsPointerDown(int pointerId) {
    return CurrentInputState().pressed.count(pointerId) > 0;
}

Vector2 Input::PointerPosition(int pointerId) {
    auto it = CurrentInputState().positions.find(pointerId);
    return it == CurrentInputState().positions.end() ? Vector2{} : it->second;
}

int Input::PressedPointerCount() {
    return static_cast<int>(CurrentInputState().pressed.size());
}

bool Input::GetKey(int key) {
    return CurrentInputState().keysHeld.count(key) > 0;
}

// Auto-repeat does not count as going down. For a key tapped within one frame, this and GetKeyUp
// are both true while GetKey is false.
bool Input::GetKeyDown(int key) {
    const auto& keys = CurrentInputState().frameKeys;
    return std::any_of(keys.begin(), keys.end(),
                       [key](const KeyEvent& k) { return k.key == key && k.down && !k.repeat; });
}

bool Input::GetKeyUp(int key) {
    const auto& keys = CurrentInputState().frameKeys;
    return std::any_of(keys.begin(), keys.end(),
                       [key](const KeyEvent& k) { return k.key == key && !k.down; });
}

// Stays true across frames, since BeginFrame does not clear it; Reset does.
bool Input::QuitRequested() {
    return CurrentInputState().quit;
}

void Input::RequestQuit() {
    CurrentInputState().quit = true;
}

void Input::Reset() {
    // Replaces finger ids and positions too, so a finger still touching is ignored until it goes
    // down again.
    CurrentInputState() = InputState{};
}
