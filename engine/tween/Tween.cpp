/*
 * Turns getters, setters and end values into tweens that the current engine's TweenManager runs.
 * Plain values, Euler rotations and kept numbers go through Make, which builds a Tweener, sets it
 * up, adds it to the manager and returns a handle. Punch and Shake first compute a list of
 * offsets, and PathTween then plays that list as a float running from 0 to 1. Sequences and
 * delayed calls skip Make and add a SequenceCore directly. State that a getter and a setter must
 * share sits in a shared_ptr captured by both.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace {

// Initialised only for its side effect of registering the names. They stand in the order of the
// RotateMode enumerators, so a new mode must take the same place in both lists.
[[maybe_unused]] const bool kRotateModeNames = EnumRegistry::RegisterSequential<RotateMode>(
    {"Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd"});

TweenManager& Manager() {
    return Engine::Current().Module<TweenManager>();
}

template <typename T>
TweenHandle Make(std::function<T()> getter, std::function<void(T)> setter, const T& endValue,
                 float duration, TweenTarget target,
                 typename Tweener<T>::Prepare prepare = nullptr) {
    if (!getter || !setter) {
        Log::Error("Tween: a tween needs both a getter and a setter");
        return {};
    }
    TweenManager& m = Manager();
    auto t = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
    // The default ease is taken now, so changing the default later does not affect this tween.
    t->SetDefaultEase(m.DefaultEase());
    t->target = std::move(target);
    if (prepare) t->SetPrepare(std::move(prepare));
    m.Add(t);
    return TweenHandle(t);
}

// The offset of a keyframed path at progress p: keys[i] is reached at (i + 1) / n, starting
// from zero at p = 0, with straight lines between.
Vector3 PathOffset(const std::vector<Vector3>& keys, float p) {
    const int n = static_cast<int>(keys.size());
    // The end returns the last key itself, with no rounding from the interpolation.
    if (n == 0 || p >= 1.0f) return n ? keys.back() : Vector3::Zero();
    float x = std::max(p, 0.0f) * static_cast<float>(n);
    // With 4 keys and p = 0.3125, x is 1.25, so i is 1 and the result lies a quarter of the way
    // from keys[0] to keys[1]. The limit of n - 1 keeps the index in range if p just under 1
    // rounds up to n.
    int i = std::min(static_cast<int>(x), n - 1);
    Vector3 a = i == 0 ? Vector3::Zero() : keys[i - 1];
    return Vector3::LerpUnclamped(a, keys[i], x - static_cast<float>(i));
}

// A tween that moves a value along offsets from where it was when the tween started.
TweenHandle PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      std::vector<Vector3> keys, float duration, TweenTarget target) {
    // Checked here because the lambdas below are never empty, so the test in Make could not notice
    // a missing function inside them.
    if (!getter || !setter) {
        Log::Error("Tween: a tween needs both a getter and a setter");
        return {};
    }
    auto base = std::make_shared<Vector3>();
    // The tweened number is progress, not the value itself. Its getter records where the value was
    // at the start and reports 0, and its setter adds the path's offset to that record.
    TweenHandle h = Make<float>(
        [getter = std::move(getter), base] {
            *base = getter();
            return 0.0f;
        },
        [setter = std::move(setter), base, keys = std::move(keys)](float p) {
            setter(*base + PathOffset(keys, p));
        },
        1.0f, duration, std::move(target));
    // Replaces the default ease, which would bunch the evenly spaced keys towards one end.
    h.SetEase(Ease::Linear);
    return h;
}

int Segments(int vibrato, float duration) {
    // Ten swings a second for half a second gives 5 segments. The minimum of 2 leaves room for one
    // push and the return, and keeps the n - 1 that Punch and Shake divide by above zero.
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
}

}  // namespace

TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter,
                      float endValue, float duration, TweenTarget target) {
    return Make<float>(std::move(getter), std::move(setter), endValue, duration, std::move(target));
}

TweenHandle Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                      Vector2 endValue, float duration, TweenTarget target) {
    return Make<Vector2>(std::move(getter), std::move(setter), endValue, duration,
                         std::move(target));
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      const Vector3& endValue, float duration, TweenTarget target) {
    return Make<Vector3>(std::move(getter), std::move(setter), endValue, duration,
                         std::move(target));
}

TweenHandle Tween::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                      const Quaternion& endValue, float duration, TweenTarget target) {
    return Make<Quaternion>(std::move(getter), std::move(setter), endValue, duration,
                            std::move(target));
}

TweenHandle Tween::To(std::function<Color()> getter, std::function<void(Color)> setter,
                      const Color& endValue, float duration, TweenTarget target) {
    return Make<Color>(std::move(getter), std::move(setter), endValue, duration, std::move(target));
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onValue,
                         TweenTarget target) {
    if (!onValue) {
        Log::Error("Tween: a value tween needs a function to hand its value to");
        return {};
    }
    // Holds the current number between updates, because the getter and the setter are separate
    // functions. It begins as `from`, which is what the getter reports at the start.
    auto value = std::make_shared<float>(from);
    TweenHandle h = Make<float>([value] { return *value; },
                                [value, onValue = std::move(onValue)](float v) {
                                    *value = v;
                                    onValue(v);
                                },
                                to, duration, std::move(target));
    return h;
}

TweenHandle Tween::ToEuler(std::function<Quaternion()> getter,
                           std::function<void(Quaternion)> setter, const Vector3& endEuler,
                           float duration, RotateMode mode, TweenTarget target) {
    if (!getter || !setter) {
        Log::Error("Tween: a tween needs both a getter and a setter");
        return {};
    }
    if (mode == RotateMode::Fast || mode == RotateMode::FastBeyond360) {
        Tweener<Vector3>::Prepare prepare;
        if (mode == RotateMode::Fast) {
            // The shortest way round on each axis, unless the end was given as an offset.
            prepare = [](Vector3& start, Vector3& end, bool relative) {
                // A relative end is an amount to turn by, so shortening it would change its
                // meaning.
                if (relative) return;
                // From 350 to 10 degrees the difference is +20, so the end becomes 370 and the
                // tween crosses 360 instead of going back through 340 degrees.
                for (int i = 0; i < 3; ++i) end[i] = start[i] + Mathf::DeltaAngle(start[i], end[i]);
            };
        }
        // For FastBeyond360 prepare is still empty here, so the end angles stay as given and may
        // cover several turns.
        return Make<Vector3>(
            [getter = std::move(getter)] { return getter().EulerAngles(); },
            [setter = std::move(setter)](Vector3 e) { setter(Quaternion::Euler(e)); }, endEuler,
            duration, std::move(target), std::move(prepare));
    }
    // The Add modes tween an offset from the rotation held when the tween started.
    auto base = std::make_shared<Quaternion>();
    const bool world = mode == RotateMode::WorldAxisAdd;
    return Make<Vector3>(
        [getter = std::move(getter), base] {
            *base = getter();
            return Vector3::Zero();
        },
        [setter = std::move(setter), base, world](Vector3 offset) {
            Quaternion add = Quaternion::Euler(offset);
            // Multiplying on the left turns about the axes of the frame the rotation is given in,
            // on the right about the object's own axes.
            setter((world ? add * *base : *base * add).Normalized());
        },
        endEuler, duration, std::move(target));
}

TweenHandle Tween::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         const Vector3& punch, float duration, int vibrato, float elasticity,
                         TweenTarget target) {
    const int n = Segments(vibrato, duration);
    elasticity = Mathf::Clamp01(elasticity);
    std::vector<Vector3> keys(static_cast<size_t>(n));
    // The last key is left as the vector created it, which brings the path back to its start.
    for (int i = 0; i < n - 1; ++i) {
        float decay = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        // Even keys push forwards and odd ones swing back, scaled by elasticity. With n = 5 and
        // elasticity 1 the keys are 1, -0.75, 0.5, -0.25 and 0 times the punch; with elasticity 0
        // the back-swings stop at the start.
        keys[static_cast<size_t>(i)] = (i % 2 == 0) ? punch * decay : punch * (-elasticity * decay);
    }
    return PathTween(std::move(getter), std::move(setter), std::move(keys), duration,
                     std::move(target));
}

TweenHandle Tween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         float duration, const Vector3& strength, int vibrato, float randomness,
                         bool fadeOut, TweenTarget target) {
    const int n = Segments(vibrato, duration);
    randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> keys(static_cast<size_t>(n));
    // All random draws happen here, while the tween is being made, so the finished path is fixed
    // and a looping shake repeats the same jumps.
    Vector3 dir = Random::OnUnitSphere();
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) {
            // Roughly back the way it came, turned by up to `randomness` degrees.
            // A brace list draws in order, on every processor (call arguments need not).
            Quaternion turn = Quaternion::Euler(Vector3{Random::Range(-randomness, randomness),
                                                        Random::Range(-randomness, randomness),
                                                        Random::Range(-randomness, randomness)});
            // With randomness 0 the turn is no turn at all, and the direction simply flips from
            // key to key.
            dir = (turn * -dir).Normalized();
        }
        float fade = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
        // Strength is applied per axis, so (2, 0, 0) confines the shake to x. The loop stops
        // before the last key, so even without fading the value returns to its start.
        keys[static_cast<size_t>(i)] = Vector3::Scale(dir, strength) * fade;
    }
    return PathTween(std::move(getter), std::move(setter), std::move(keys), duration,
                     std::move(target));
}

TweenHandle Tween::Sequence() {
    auto s = std::make_shared<SequenceCore>();
    // The sequence is handed over while still empty. It has to be filled through the handle before
    // it starts, because a started one refuses new items.
    Manager().Add(s);
    return TweenHandle(s);
}

TweenHandle Tween::DelayedCall(float seconds, Callback callback, bool useUnscaledTime) {
    auto s = std::make_shared<SequenceCore>();
    // The sequence holds nothing but this pause, so its length is the delay. A negative delay
    // counts as zero.
    s->AppendInterval(std::max(0.0f, seconds));
    // The callback hangs on the completed step instead of being an item on the timeline. It and
    // the time setting are in place before the manager receives the sequence.
    s->onStepComplete = std::move(callback);
    s->unscaledTime = useUnscaledTime;
    Manager().Add(s);
    return TweenHandle(s);
}
