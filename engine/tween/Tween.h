#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

// Makes tweens. Every tween is owned by the current engine's TweenManager, starts playing on
// its own (counting from the moment it is made) and kills itself when it completes; the
// handle only follows it. A getter is read when the tween starts (after its delay) to take
// the start value; the setter is called on every update. With a target, the tween is found by
// Tweens::Kill / Complete / IsTweening(target) and is dropped silently once an engine target
// is destroyed. New tweeners use the default ease (Tweens::SetDefaultEase, OutQuad at first);
// sequences, punches and shakes are linear.
//
//   Tween::To([this] { return _fov; }, [this](float v) { _fov = v; }, 80.0f, 1.0f)
//       .SetEase(Ease::OutBack);
class Tween {
public:
    using Callback = std::function<void()>;

    // A tween of a value through a getter and a setter towards endValue over duration seconds.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter,
                          float endValue, float duration, TweenTarget target = {});
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                          Vector2 endValue, float duration, TweenTarget target = {});
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          const Vector3& endValue, float duration, TweenTarget target = {});
    // Rotations blend along the shortest arc.
    static TweenHandle To(std::function<Quaternion()> getter,
                          std::function<void(Quaternion)> setter, const Quaternion& endValue,
                          float duration, TweenTarget target = {});
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter,
                          const Color& endValue, float duration, TweenTarget target = {});
    // A tween of a number it keeps itself, from `from` to `to`, handed to onValue on every
    // update (a countdown ring, a spinning counter).
    static TweenHandle Value(float from, float to, float duration,
                             std::function<void(float)> onValue, TweenTarget target = {});
    // A rotation towards Euler angles in degrees, read and written as a rotation: Fast and
    // FastBeyond360 start from the current Euler angles (in [0, 360)); the Add modes take
    // endEuler as an offset about the world axes (the rotation's frame) or the local axes.
    static TweenHandle ToEuler(std::function<Quaternion()> getter,
                               std::function<void(Quaternion)> setter, const Vector3& endEuler,
                               float duration, RotateMode mode = RotateMode::Fast,
                               TweenTarget target = {});
    // A punch: the value is pushed by `punch`, swings back and forth around where it was
    // `vibrato` times a second, fading out, and ends where it started. `elasticity` (0 to 1)
    // is how far each back-swing goes past the start.
    static TweenHandle Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                             const Vector3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f, TweenTarget target = {});
    // A shake: the value jumps about its start by up to `strength` per axis, `vibrato` times a
    // second, each jump turned by up to `randomness` degrees (0 to 180) away from straight
    // back; with fadeOut the jumps shrink to nothing. It ends where it started. The jumps are
    // drawn from the engine's Random when the tween is made.
    static TweenHandle Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                             float duration, const Vector3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true,
                             TweenTarget target = {});
    // An empty sequence to fill with Append, Insert, Join, intervals and callbacks.
    static TweenHandle Sequence();
    // Calls back after the given seconds (of real time when useUnscaledTime).
    static TweenHandle DelayedCall(float seconds, Callback callback, bool useUnscaledTime = false);
};
