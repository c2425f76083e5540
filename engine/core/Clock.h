#pragma once

#include <chrono>
#include <cstdint>

// The frame clock of one engine: game time (scaled by the time scale), real time, the clock of
// the fixed steps and the frame count. The engine advances it in its frame; Time reads it.
class Clock {
public:
    // Seconds in one fixed (physics) step.
    static constexpr float kFixedStep = 0.02f;

    // Starts a frame: counts it and advances both clocks by the frame's length in seconds
    // (fixedFrameTime when above 0, else the real time since the last frame, 1/60 s for the
    // first), cut at maxDelta.
    void BeginFrame(float fixedFrameTime, double maxDelta);
    // Adds the frame's game time to what the fixed steps have to catch up; call once per frame,
    // after the frame's starts (they may change the time scale).
    void QueueFixedSteps() { _fixedAccumulator += _frameSeconds * _timeScale; }
    // Enters the next fixed step when one is due (advancing the fixed clock); false otherwise.
    bool BeginFixedStep();
    // Leaves the fixed step.
    void EndFixedStep() { _inFixedStep = false; }

    // Seconds of game time since the last frame (the fixed step inside one, 0 when paused).
    float DeltaTime() const;
    // Seconds of real time since the last frame.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Game seconds since the start (the fixed-step clock inside a fixed step).
    double GameTime() const { return _inFixedStep ? _fixedTime : _time; }
    // Real seconds since the start.
    double RealTime() const { return _unscaledTime; }
    // The scale of game time (1 = normal, 0 = paused).
    float TimeScale() const { return _timeScale; }
    // Sets the scale of game time; negative values are 0.
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    // Frames begun since the start.
    uint64_t FrameCount() const { return _frameCount; }
    // The frame rate the window mode aims for (frames per second; 0 or less: unlimited).
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedTime = 0.0;
    double _fixedAccumulator = 0.0;
    double _frameSeconds = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _timeScale = 1.0f;
    bool _inFixedStep = false;
    uint64_t _frameCount = 0;
    int _targetFrameRate = 60;
    std::chrono::steady_clock::time_point _lastClock;
    bool _clockStarted = false;
};
