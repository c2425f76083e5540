#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTarget.h"

class TweenCore;

// What game code keeps of a tween or sequence: a weak handle that reads as dead once the tween
// is killed or has finished, so it never dangles. Setters return the handle for chaining:
//
//   TransformTween::Scale(t, 1.0f, 0.25f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// Every call on a dead (or empty) handle does nothing. Sequence calls (Append, Insert, ...)
// are for handles made by Tween::Sequence(); a sequence's timeline is fixed once it starts.
class TweenHandle {
public:
    using Callback = std::function<void()>;

    TweenHandle() = default;
    // Follows the tween (the library makes handles; game code copies them).
    explicit TweenHandle(const std::shared_ptr<TweenCore>& core) : _core(core) {}

    // True while the tween lives (not killed, not finished).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // True while it lives, is not paused and has not reached its end.
    bool IsPlaying() const;
    // True once it reached its end (it stays alive only with SetAutoKill(false)).
    bool IsComplete() const;
    bool IsSequence() const;
    // Seconds played since the delay ended: over all loops, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of all loops (infinity when endless) or of one loop; 0 when dead.
    float Duration(bool includeLoops = true) const;
    // Loops played to their end.
    int CompletedLoops() const;

    // Waits this many seconds before the first loop (counted once, not per loop).
    TweenHandle& SetDelay(float seconds);
    // Plays `loops` loops (-1: forever) repeating as `type` says.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Sets the ease (Unset: back to the default one); `overshoot` shapes the Back eases.
    TweenHandle& SetEase(Ease ease, float overshoot = Easing::kDefaultOvershoot);
    // Eases with an authored curve of normalized time (copied).
    TweenHandle& SetEase(const AnimationCurve& curve);
    // Eases with any function of normalized time.
    TweenHandle& SetEase(std::function<float(float)> ease);
    // Runs on real time, ignoring the time scale, when true.
    TweenHandle& SetUpdate(bool useUnscaledTime);
    // Reads the end value as an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    // Keeps the tween alive, paused at its end, once it completes (for Restart) when false.
    TweenHandle& SetAutoKill(bool autoKill);
    // A name for Tweens::KillById.
    TweenHandle& SetId(std::string id);
    // The target that Tweens::Kill / Complete / IsTweening find it by, and whose destruction
    // drops it.
    TweenHandle& SetTarget(TweenTarget target);
    // Starts from this value instead of the current one and shows it at once (the value type
    // must be the tween's; a mismatch is logged and ignored).
    TweenHandle& From(float value);
    TweenHandle& From(Vector2 value);
    TweenHandle& From(const Vector3& value);
    TweenHandle& From(const Quaternion& value);
    TweenHandle& From(const Color& value);
    // Swaps the ends: starts at the end value (an offset from the current value when relative)
    // and goes to the current one, shown at once.
    TweenHandle& From();
    // Once, when the tween begins playing after its delay.
    TweenHandle& OnStart(Callback callback);
    // After every update that moved it.
    TweenHandle& OnUpdate(Callback callback);
    // At the end of every loop.
    TweenHandle& OnStepComplete(Callback callback);
    // When the last loop ends (also through Complete).
    TweenHandle& OnComplete(Callback callback);
    // When it is killed by game code or after it completes; not when its target is destroyed.
    TweenHandle& OnKill(Callback callback);

    // Sequences: adds the tween (which the sequence then owns and drives) at the end.
    TweenHandle& Append(const TweenHandle& tween);
    // Adds the tween at a time in seconds from the start.
    TweenHandle& Insert(float at, const TweenHandle& tween);
    // Adds the tween in parallel with the tween added last.
    TweenHandle& Join(const TweenHandle& tween);
    // Adds a pause of the given seconds at the end.
    TweenHandle& AppendInterval(float seconds);
    // Adds a pause at the start, moving everything later.
    TweenHandle& PrependInterval(float seconds);
    // Adds a call at the end.
    TweenHandle& AppendCallback(Callback callback);
    // Adds a call at a time in seconds from the start.
    TweenHandle& InsertCallback(float at, Callback callback);

    // Resumes a paused tween.
    void Play();
    // Pauses it where it is.
    void Pause();
    // Plays it again from the start (and its delay when includeDelay).
    void Restart(bool includeDelay = true);
    // Kills it where it is, or at its end when complete is true.
    void Kill(bool complete = false);
    // Jumps to the end, fires the completion callbacks and kills it (no effect when endless).
    void Complete();
    // Jumps to a time in seconds after the delay (over all loops); stays paused unless andPlay.
    void Goto(float seconds, bool andPlay = false);
    // Forgets the tween (the tween itself goes on).
    void Reset() { _core.reset(); }
    // True when both follow the same tween.
    bool operator==(const TweenHandle& other) const;

private:
    friend class Tween;

    // The tween while it lives, else null.
    std::shared_ptr<TweenCore> Live() const;
    // Same, with a warning when it is nested (such calls go to the sequence instead).
    std::shared_ptr<TweenCore> LiveTopLevel(const char* what) const;
    template <typename T>
    TweenHandle& FromValue(const T& value);

    std::weak_ptr<TweenCore> _core;
};
