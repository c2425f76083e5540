#pragma once

#include <functional>
#include <utility>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenMath.h"

// A tween of one value of type T (float, Vector2, Vector3, Quaternion, Color) read through a
// getter and written through a setter. The start value is read when the tween starts (after
// its delay) unless From gave one; with `relative` the end value is an offset from the start.
template <typename T>
class Tweener final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // Adjusts the start and end values once they are known (e.g. the shortest way round for
    // Euler angles); `relative` tells whether the end was given as an offset.
    using Prepare = std::function<void(T& start, T& end, bool relative)>;

    Tweener(Getter getter, Setter setter, T endValue, float duration)
        : TweenCore(false),
          _getter(std::move(getter)),
          _setter(std::move(setter)),
          _endInput(endValue),
          _duration(duration > 0.0f ? duration : 0.0f) {}

    double LoopDuration() const override { return _duration; }
    // Starts from the given value instead of the current one, and shows it at once.
    void SetFrom(const T& value) {
        _start = value;
        _fromSet = true;
        if (TargetAlive()) _setter(_start);
    }
    // Swaps the ends: starts at the end value (offset from the current value when relative)
    // and goes to the current value; shows the start at once.
    void SetFromCurrent() {
        T current = _getter();
        T start = relative ? TweenMath<T>::Add(current, _endInput) : _endInput;
        _endInput = current;
        relative = false;
        SetFrom(start);
    }
    void SetPrepare(Prepare prepare) { _prepare = std::move(prepare); }
    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _end; }

protected:
    void Startup() override {
        if (!_fromSet) _start = _getter();
        _end = relative ? TweenMath<T>::Add(_start, _endInput) : _endInput;
        if (_prepare) _prepare(_start, _end, relative);
    }
    void Apply(int loop, double eased) override {
        // Incremental loops carry on from where the previous loop ended.
        double t = loopType == LoopType::Incremental ? loop + eased : eased;
        _setter(TweenMath<T>::Blend(_start, _end, static_cast<float>(t)));
    }

private:
    Getter _getter;
    Setter _setter;
    T _start{};
    T _end{};
    T _endInput;
    float _duration = 0.0f;
    bool _fromSet = false;
    Prepare _prepare;
};
