#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTarget.h"

// The shared state and clock of one tween or sequence (the library's inside; game code holds a
// TweenHandle). Time runs in two parts: the delay, once, then `loops` loops of the loop
// duration. A tween is top-level (advanced by the TweenManager) or nested in a sequence (driven
// by it). Killing only marks the tween: the manager drops killed tweens after its stage, so a
// callback may kill or complete anything, itself included, without freeing what is running.
class TweenCore {
public:
    using Callback = std::function<void()>;
    using EaseFunction = std::function<float(float)>;

    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings, written through the handle before or while the tween runs.
    float delay = 0.0f;
    // Number of loops; -1 loops forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    float overshoot = Easing::kDefaultOvershoot;
    // Replaces `ease` when set (an authored curve or any function of normalized time).
    EaseFunction customEase;
    bool unscaledTime = false;
    bool relative = false;
    // Kill the tween once it completes (else it stays, paused at its end, for Restart).
    bool autoKill = true;
    std::string id;
    // Change the target of a tween the manager holds through TweenManager::Retarget.
    TweenTarget target;
    // Creation order among the manager's tweens (set when the manager takes it).
    uint64_t serial = 0;
    Callback onStart;
    Callback onUpdate;
    Callback onStepComplete;
    Callback onComplete;
    Callback onKill;

    bool IsSequence() const { return _isSequence; }
    bool IsKilled() const { return _killed; }
    bool IsNested() const { return _nested; }
    bool IsPlaying() const { return _playing && !_killed && !_complete; }
    bool IsComplete() const { return _complete; }
    bool HasStarted() const { return _started; }
    // Seconds of one loop.
    virtual double LoopDuration() const = 0;
    // Seconds of all loops without the delay (infinity when looping forever).
    double FullDuration() const;
    // The delay plus all loops: the span the tween takes inside a sequence.
    double Span() const { return delay + FullDuration(); }
    // Seconds played since the delay ended, over all loops.
    double Elapsed() const { return _elapsed; }
    // Loops played to their end.
    int CompletedLoops() const;
    // The ease that SetEase(Ease::Unset) returns to.
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease e) { _defaultEase = ease = e; }
    // False once the target is destroyed.
    bool TargetAlive() const { return target.IsAlive(); }

    // Advances a top-level tween by dt seconds of its clock.
    void Update(float dt);
    // Moves a nested tween to a position inside its span (delay included), as its sequence
    // plays.
    void DriveTo(double position);
    // Jumps to the end of the last loop, fires the completion callbacks and, with autoKill,
    // kills the tween. No effect on an endless tween.
    void Complete();
    // Marks the tween dead; OnKill runs when withCallbacks. Idempotent.
    void Kill(bool withCallbacks);
    // Kills the tween at the request of game code, completing it first when asked; OnKill runs
    // unless the target is gone (then the tween goes silently).
    void Stop(bool complete);
    // Jumps to a time (seconds after the delay, over all loops); plays on only when andPlay.
    void Goto(double time, bool andPlay);
    // Plays again from the start (and its delay when includeDelay).
    void Restart(bool includeDelay);
    void Play();
    void Pause();
    // Hands the tween to a sequence: the manager stops advancing it.
    void MarkNested() { _nested = true; }
    // Sends a nested tween back to its start, delay included, without callbacks (its
    // sequence begins a new loop).
    void RewindNested();
    // Counts this tween in the counter until it is freed (the manager's live counts).
    void SetLiveCounter(int* counter);
    // Notes the clocks now: the tween's first step covers only the time since then (a tween
    // made during a frame has seen none of that frame's time).
    void MarkCreated();

protected:
    explicit TweenCore(bool isSequence);

    // Reads start values when the tween starts (after its delay).
    virtual void Startup() = 0;
    // Shows the value of the loop at eased progress (0 = loop start, 1 = loop end).
    virtual void Apply(int loop, double eased) = 0;
    // A new loop of a Restart or Incremental tween begins.
    virtual void OnLoopRestart() {}
    // The tween was killed (sequences kill what they own).
    virtual void OnKilled() {}
    // Shows the start values without callbacks (Restart, a new loop of a parent sequence).
    virtual void ShowStart() { ApplyAt(0, 0.0); }
    // Runs the callback unless the tween is dead (a copy runs, so it may replace itself).
    void Fire(const Callback& callback);
    // The eased progress at normalized time p.
    float EaseAt(float p) const;
    // Shows the value at a local time of a loop; false when the target is gone (then killed).
    bool ApplyAt(int loop, double local);
    // Changes with every move of the clock (a callback that moved the tween makes the move
    // that called it stale).
    uint64_t MoveSerial() const { return _moves; }

private:
    void Begin();
    // Back to the start of the first loop; shows the start values when started.
    void Rewind();
    // Moves the clock to a time after the delay, firing loop and completion callbacks.
    void MoveTo(double time);

    int* _liveCounter = nullptr;
    double _elapsed = 0.0;
    double _delayElapsed = 0.0;
    double _createdGameTime = -1.0;
    double _createdRealTime = -1.0;
    uint64_t _moves = 0;
    int _depth = 0;
    Ease _defaultEase = Ease::Linear;
    bool _isSequence = false;
    bool _started = false;
    bool _applied = false;
    bool _playing = true;
    bool _complete = false;
    bool _killed = false;
    bool _nested = false;
    bool _firstStep = true;
};
