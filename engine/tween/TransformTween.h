#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenHandle.h"

class Transform;

// Tween shortcuts for a transform's placement. The transform is each tween's target: find
// them with Tweens::Kill(&transform) and friends; they stop silently when its object is
// destroyed. Positions are metres, angles degrees, durations seconds. Punches and shakes work
// on the local position, rotation and scale and end where they started.
class TransformTween {
public:
    // World position.
    static TweenHandle Move(Transform& t, const Vector3& to, float duration);
    // One world coordinate; the other two are left as they are at each step.
    static TweenHandle MoveX(Transform& t, float to, float duration);
    static TweenHandle MoveY(Transform& t, float to, float duration);
    static TweenHandle MoveZ(Transform& t, float to, float duration);
    // Local position.
    static TweenHandle LocalMove(Transform& t, const Vector3& to, float duration);
    static TweenHandle LocalMoveX(Transform& t, float to, float duration);
    static TweenHandle LocalMoveY(Transform& t, float to, float duration);
    static TweenHandle LocalMoveZ(Transform& t, float to, float duration);
    // World rotation towards Euler angles (see RotateMode).
    static TweenHandle Rotate(Transform& t, const Vector3& euler, float duration,
                              RotateMode mode = RotateMode::Fast);
    // Local rotation towards Euler angles (see RotateMode; WorldAxisAdd turns about the world
    // axes).
    static TweenHandle LocalRotate(Transform& t, const Vector3& euler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // World or local rotation along the shortest arc.
    static TweenHandle RotateQuaternion(Transform& t, const Quaternion& to, float duration);
    static TweenHandle LocalRotateQuaternion(Transform& t, const Quaternion& to, float duration);
    // Local scale, per axis or uniform.
    static TweenHandle Scale(Transform& t, const Vector3& to, float duration);
    static TweenHandle Scale(Transform& t, float to, float duration);
    // Punches (see Tween::Punch): the rotation punch is in Euler degrees per axis, about the
    // local axes.
    static TweenHandle PunchPosition(Transform& t, const Vector3& punch, float duration,
                                     int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchRotation(Transform& t, const Vector3& punch, float duration,
                                     int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchScale(Transform& t, const Vector3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1.0f);
    // Shakes (see Tween::Shake): the rotation strength is in degrees per axis.
    static TweenHandle ShakePosition(Transform& t, float duration, const Vector3& strength,
                                     int vibrato = 10, float randomness = 90.0f,
                                     bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& t, float duration, const Vector3& strength,
                                     int vibrato = 10, float randomness = 90.0f,
                                     bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& t, float duration, const Vector3& strength,
                                  int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
};
