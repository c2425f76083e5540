#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/EnumRegistry.h"
#include "engine/core/Time.h"

namespace {

[[maybe_unused]] const bool kLoopTypeNames =
    EnumRegistry::RegisterSequential<LoopType>({"Restart", "Yoyo", "Incremental"});

// Frame times are sums of floats: positions this close to a loop end count as reaching it.
constexpr double kEpsilon = 1e-6;
// A jump over more loop ends than this (Goto far into an endless tween) skips the callbacks
// of the loops in between.
constexpr int kMaxLoopCallbacks = 10000;

}  // namespace

TweenCore::TweenCore(bool isSequence) : _isSequence(isSequence) {}

TweenCore::~TweenCore() {
    if (_liveCounter) --*_liveCounter;
}

double TweenCore::FullDuration() const {
    double d = LoopDuration();
    if (d <= 0.0) return 0.0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return d * std::max(loops, 1);
}

int TweenCore::CompletedLoops() const {
    double d = LoopDuration();
    if (d <= 0.0) return _complete ? 1 : 0;
    int k = static_cast<int>(std::floor((_elapsed + kEpsilon) / d));
    return loops > 0 ? std::min(k, loops) : k;
}

void TweenCore::Update(float dt) {
    if (_killed) return;
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    if (!_playing || _complete) return;
    double step = dt;
    if (_firstStep) {
        _firstStep = false;
        double created = unscaledTime ? _createdRealTime : _createdGameTime;
        double now = unscaledTime ? Time::unscaledTime() : Time::time();
        if (created >= 0.0) step = std::clamp(now - created, 0.0, static_cast<double>(dt));
    }
    if (_delayElapsed < delay) {
        _delayElapsed += step;
        if (_delayElapsed < delay - kEpsilon) return;
        step = std::max(0.0, _delayElapsed - delay);
        _delayElapsed = delay;
    }
    if (!_started) {
        Begin();
        if (_killed) return;
    }
    MoveTo(_elapsed + step);
    if (!_killed && _complete && autoKill) Kill(true);
}

void TweenCore::DriveTo(double position) {
    if (_killed) return;
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    if (position < delay - kEpsilon) {
        // Played back to before its own start: show the start again.
        if (_started && _elapsed > 0.0) MoveTo(0.0);
        _delayElapsed = std::max(0.0, position);
        return;
    }
    _delayElapsed = delay;
    if (!_started) {
        Begin();
        if (_killed) return;
    }
    double t = std::clamp(position - delay, 0.0, FullDuration());
    if (_applied && t == _elapsed) return;
    MoveTo(t);
}

void TweenCore::Complete() {
    if (_killed || _nested) return;
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    if (loops < 0 && LoopDuration() > 0.0) return;
    _delayElapsed = delay;
    _firstStep = false;
    if (!_started) {
        Begin();
        if (_killed) return;
    }
    if (!_complete) MoveTo(FullDuration());
    if (!_killed && autoKill) Kill(true);
}

void TweenCore::Kill(bool withCallbacks) {
    if (_killed) return;
    _killed = true;
    // A killed tween no longer counts as alive, although a handle or the manager's lists may
    // hold it until the end of the frame: a burst of restarts (a glow restarted on every hit)
    // would otherwise count every tween it replaced.
    if (_liveCounter) --*_liveCounter;
    _liveCounter = nullptr;
    _playing = false;
    OnKilled();
    if (withCallbacks && onKill) {
        Callback cb = onKill;
        cb();
    }
}

void TweenCore::Stop(bool complete) {
    if (_killed) return;
    if (complete) Complete();
    Kill(TargetAlive());
}

void TweenCore::Goto(double time, bool andPlay) {
    if (_killed || _nested) return;
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    _delayElapsed = delay;
    _firstStep = false;
    if (!_started) {
        Begin();
        if (_killed) return;
    }
    MoveTo(std::clamp(time, 0.0, FullDuration()));
    if (_killed) return;
    if (_complete) {
        if (autoKill) Kill(true);
        return;
    }
    _playing = andPlay;
}

void TweenCore::Restart(bool includeDelay) {
    if (_killed || _nested) return;
    if (_started) Rewind();
    if (_killed) return;
    _elapsed = 0.0;
    _complete = false;
    _playing = true;
    _delayElapsed = includeDelay ? 0.0 : delay;
    MarkCreated();
}

void TweenCore::Play() {
    if (!_killed && !_complete) _playing = true;
}

void TweenCore::Pause() {
    _playing = false;
}

void TweenCore::SetLiveCounter(int* counter) {
    _liveCounter = counter;
    if (_liveCounter) ++*_liveCounter;
}

void TweenCore::MarkCreated() {
    _createdGameTime = Time::time();
    _createdRealTime = Time::unscaledTime();
    _firstStep = true;
}

void TweenCore::RewindNested() {
    Rewind();
    _delayElapsed = 0.0;
}

void TweenCore::Fire(const Callback& callback) {
    if (_killed || !callback) return;
    Callback cb = callback;
    cb();
}

float TweenCore::EaseAt(float p) const {
    if (customEase) return customEase(p);
    return Easing::Evaluate(ease, p, overshoot);
}

bool TweenCore::ApplyAt(int loop, double local) {
    if (!TargetAlive()) {
        Kill(false);
        return false;
    }
    double d = LoopDuration();
    double p = d > 0.0 ? std::clamp(local / d, 0.0, 1.0) : 1.0;
    // Odd loops of a yoyo play the forward loop mirrored in time.
    if (loopType == LoopType::Yoyo && (loop & 1)) p = 1.0 - p;
    // Linear progress stays in double, so a sequence's timeline lands exactly on its items.
    bool linear = !customEase && (ease == Ease::Linear || ease == Ease::Unset);
    Apply(loop, linear ? p : static_cast<double>(EaseAt(static_cast<float>(p))));
    _applied = true;
    return !_killed;
}

void TweenCore::Rewind() {
    _elapsed = 0.0;
    _complete = false;
    if (_started) ShowStart();
}

void TweenCore::Begin() {
    _started = true;
    Startup();
    Fire(onStart);
}

void TweenCore::MoveTo(double time) {
    // A callback may move, complete or kill this tween: each move has a serial number, and a
    // move that is no longer the latest stops where it is.
    const uint64_t move = ++_moves;
    auto stale = [this, move] { return _killed || _moves != move; };
    ++_depth;
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{_depth};

    const double d = LoopDuration();
    const double full = FullDuration();
    if (time > full - kEpsilon) time = full;
    time = std::max(time, 0.0);
    const bool finite = std::isfinite(full);
    if (d > 0.0 && time > _elapsed) {
        // Close every loop passed on the way: its end value, then its step callback.
        int first = static_cast<int>(std::floor((_elapsed + kEpsilon) / d)) + 1;
        double lastD = std::floor((time + kEpsilon) / d);
        int last =
            static_cast<int>(std::min(lastD, finite ? static_cast<double>(loops - 1) : lastD));
        if (last - first >= kMaxLoopCallbacks) first = last;
        for (int k = first; k <= last; ++k) {
            if (!ApplyAt(k - 1, d) || stale()) return;
            _elapsed = k * d;
            Fire(onStepComplete);
            if (stale()) return;
            if (loopType != LoopType::Yoyo) OnLoopRestart();
            if (stale()) return;
        }
    }
    _elapsed = time;
    int loop = 0;
    double local = 0.0;
    if (d > 0.0) {
        if (finite && time >= full) {
            loop = std::max(loops, 1) - 1;
            local = d;
        } else {
            loop = static_cast<int>(std::floor((time + kEpsilon) / d));
            local = std::max(0.0, time - loop * d);
        }
    }
    if (!ApplyAt(loop, local) || stale()) return;
    // A move made from inside one of this tween's callbacks does not report updates, so a
    // callback that moves its own tween cannot call itself forever.
    if (_depth == 1) Fire(onUpdate);
    if (stale()) return;
    if (finite && time >= full) {
        if (_complete) return;
        _complete = true;
        _playing = false;
        Fire(onStepComplete);
        if (stale()) return;
        Fire(onComplete);
    } else {
        _complete = false;
    }
}
