#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/KeyEvent.h"
#include "engine/platform/PointerEvent.h"

// The frame's input. Events from SDL and from InjectPointer / InjectKey / InjectText wait in a
// queue; the input module moves them into the frame lists at the start of each frame
// (BeginFrame), so every reader of one frame sees the same events in arrival order. The running
// engine owns the queues and pressed state (a new engine starts clean); engine-less use has one
// copy for the process.
class Input {
public:
    // The pointer events of this frame, oldest first.
    static const std::vector<PointerEvent>& PointerEvents();
    // The key events of this frame, oldest first.
    static const std::vector<KeyEvent>& KeyEvents();
    // Queues a pointer event for the next frame (tests, scripted runs); position in pixels,
    // origin bottom-left. The delta is worked out from the pointer's previous position.
    static void InjectPointer(PointerPhase phase, Vector2 position, int pointerId = 0);
    // Queues a key event for the next frame.
    static void InjectKey(int key, bool down);
    // The text typed this frame (UTF-8, keyboard layouts and input methods applied), oldest
    // first; empty when nothing was typed.
    static const std::string& TextInput();
    // Queues typed text (UTF-8) for the next frame, as the platform's text input events do.
    static void InjectText(const std::string& utf8);
    // Opens or closes the platform's text input (on a phone, the on-screen keyboard); does
    // nothing without a video system.
    static void SetTextInputActive(bool on);
    // Starts a frame: the queued events become the frame's events.
    static void BeginFrame();

    // True while the pointer is pressed (as of this frame's events).
    static bool IsPointerDown(int pointerId = 0);
    // The pointer's last known position in pixels.
    static Vector2 PointerPosition(int pointerId = 0);
    // Number of pointers pressed right now.
    static int PressedPointerCount();
    // True while the key is held (as of this frame's events).
    static bool GetKey(int key);
    // True when the key went down this frame.
    static bool GetKeyDown(int key);
    // True when the key went up this frame.
    static bool GetKeyUp(int key);
    // True once the platform asked the application to quit (window closed, back on Android).
    static bool QuitRequested();
    // Records a quit request.
    static void RequestQuit();
    // Forgets every queued and pressed state and the quit request.
    static void Reset();
};
