#pragma once

#include <cstdint>

// The frame clock of the current engine. Game time is scaled by timeScale; real time is not.
// Inside FixedUpdate, deltaTime reads the fixed step.
class Time {
public:
    // Seconds of game time since the last frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    // Seconds of real time since the last frame.
    static float unscaledDeltaTime();
    // Game seconds since the engine started (the fixed-step clock inside FixedUpdate).
    static float time();
    // Real seconds since the engine started.
    static float unscaledTime();
    // The scale of game time (1 = normal, 0 = paused).
    static float timeScale();
    static void SetTimeScale(float scale);
    // The physics step in seconds (0.02).
    static float fixedDeltaTime();
    // Frames begun since the engine started.
    static uint64_t frameCount();
    // The frame rate the window mode aims for (frames per second; 0 or less: as fast as the
    // display allows).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};
