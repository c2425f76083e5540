#pragma once

#include "engine/core/EngineModule.h"

// The engine module that reads the platform each frame, first in the Input stage: it polls
// SDL (when a window is open), passes window events to the Window (resize, rotation) and
// focus changes to the engine, turns mouse, touch and key events into Input's queue, and
// then starts the frame's input (Input::BeginFrame). Injected events are delivered the same
// way, so scripted runs and tests see exactly what a player would produce.
class InputModule : public EngineModule {
public:
    void Input() override;
    int Order() const override { return -1000; }
    // Polls SDL's queue once (without starting a frame); for engine-less use.
    static void PollPlatform();
};
