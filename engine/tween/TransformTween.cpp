/*
 * Builds position, rotation and scale tweens by pairing a Transform getter with its setter and
 * passing them to the Tween factories. The callbacks hold the transform as a bare pointer, and the
 * same pointer goes along as the tween's target, which is what ties the tween to the object's
 * lifetime. Single-coordinate moves share Axis, and rotation punches and shakes share
 * RotationPath. The rest call Tween directly.
 */
#include "engine/tween/TransformTween.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace {

// A tween of one coordinate of a position read and written through the given accessors.
template <typename Get, typename Set>
TweenHandle Axis(Transform& t, int axis, float to, float duration, Get get, Set set) {
    Transform* p = &t;
    // The accessors are member function pointers, so the same code serves the world and the local
    // position. Axis 0 is x, 1 is y and 2 is z.
    return Tween::To([p, axis, get] { return (p->*get)()[axis]; },
                     [p, axis, get, set](float v) {
                         // The whole position is read again on each update and only one coordinate
                         // replaced. That lets a MoveX and a MoveY run on the same transform
                         // together without undoing each other.
                         Vector3 pos = (p->*get)();
                         pos[axis] = v;
                         (p->*set)(pos);
                     },
                     to, duration, p);
}

// Rotation offsets about the local axes from the rotation held when the tween starts.
TweenHandle RotationPath(Transform& t, bool punch, const Vector3& amount, float duration,
                         int vibrato, float elasticity, float randomness, bool fadeOut) {
    Transform* p = &t;
    // Shared because the getter stores the rotation that the setter later builds on, and the two
    // are separate function objects.
    auto base = std::make_shared<Quaternion>();
    // Reading the start value also records the starting rotation. The zero it returns becomes the
    // path's base, so the setter below receives the bare offset: a punch key of (0, 30, 0) arrives
    // as exactly that.
    auto get = [p, base] {
        *base = p->LocalRotation();
        return Vector3::Zero();
    };
    auto set = [p, base](Vector3 offset) {
        // Multiplying the offset on the right turns about the object's own axes. Each update
        // starts again from the recorded rotation, so offsets do not pile up, and a zero offset
        // gives that rotation back.
        p->SetLocalRotation((*base * Quaternion::Euler(offset)).Normalized());
    };
    // Each branch ignores the other's settings: a punch does not use randomness or fadeOut, and a
    // shake does not use elasticity.
    if (punch) return Tween::Punch(get, set, amount, duration, vibrato, elasticity, p);
    return Tween::Shake(get, set, duration, amount, vibrato, randomness, fadeOut, p);
}

}  // namespace

TweenHandle TransformTween::Move(Transform& t, const Vector3& to, float duration) {
    Transform* p = &t;
    // The target argument matters as much as the callbacks: without it, nothing would tie the bare
    // pointer they hold to the life of the transform.
    return Tween::To([p] { return p->Position(); }, [p](Vector3 v) { p->SetPosition(v); }, to,
                     duration, p);
}

TweenHandle TransformTween::MoveX(Transform& t, float to, float duration) {
    return Axis(t, 0, to, duration, &Transform::Position, &Transform::SetPosition);
}

TweenHandle TransformTween::MoveY(Transform& t, float to, float duration) {
    return Axis(t, 1, to, duration, &Transform::Position, &Transform::SetPosition);
}

TweenHandle TransformTween::MoveZ(Transform& t, float to, float duration) {
    return Axis(t, 2, to, duration, &Transform::Position, &Transform::SetPosition);
}

TweenHandle TransformTween::LocalMove(Transform& t, const Vector3& to, float duration) {
    Transform* p = &t;
    return Tween::To([p] { return p->LocalPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); },
                     to, duration, p);
}

TweenHandle TransformTween::LocalMoveX(Transform& t, float to, float duration) {
    return Axis(t, 0, to, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

TweenHandle TransformTween::LocalMoveY(Transform& t, float to, float duration) {
    return Axis(t, 1, to, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

TweenHandle TransformTween::LocalMoveZ(Transform& t, float to, float duration) {
    return Axis(t, 2, to, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

TweenHandle TransformTween::Rotate(Transform& t, const Vector3& euler, float duration,
                                   RotateMode mode) {
    Transform* p = &t;
    // An offset about the object's own axes is multiplied on the right, so it is the same turn in
    // the world or the local frame. LocalRotate handles this mode itself and does not call back
    // here.
    if (mode == RotateMode::LocalAxisAdd) return LocalRotate(t, euler, duration, mode);
    return Tween::ToEuler([p] { return p->Rotation(); }, [p](Quaternion q) { p->SetRotation(q); },
                          euler, duration, mode, p);
}

TweenHandle TransformTween::LocalRotate(Transform& t, const Vector3& euler, float duration,
                                        RotateMode mode) {
    Transform* p = &t;
    // Turning about the world axes is the same whichever rotation is written, so use the world
    // one, whose frame those axes are.
    if (mode == RotateMode::WorldAxisAdd) {
        return Tween::ToEuler([p] { return p->Rotation(); },
                              [p](Quaternion q) { p->SetRotation(q); }, euler, duration, mode, p);
    }
    // The remaining modes work in the parent's frame: for Fast and FastBeyond360 the end angles
    // are compared with the local Euler angles, not the world ones.
    return Tween::ToEuler([p] { return p->LocalRotation(); },
                          [p](Quaternion q) { p->SetLocalRotation(q); }, euler, duration, mode, p);
}

TweenHandle TransformTween::RotateQuaternion(Transform& t, const Quaternion& to, float duration) {
    Transform* p = &t;
    // The blended rotation is brought back to unit length before it is written.
    return Tween::To([p] { return p->Rotation(); },
                     [p](Quaternion q) { p->SetRotation(q.Normalized()); }, to, duration, p);
}

TweenHandle TransformTween::LocalRotateQuaternion(Transform& t, const Quaternion& to,
                                                  float duration) {
    Transform* p = &t;
    return Tween::To([p] { return p->LocalRotation(); },
                     [p](Quaternion q) { p->SetLocalRotation(q.Normalized()); }, to, duration, p);
}

TweenHandle TransformTween::Scale(Transform& t, const Vector3& to, float duration) {
    Transform* p = &t;
    return Tween::To([p] { return p->LocalScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, to,
                     duration, p);
}

TweenHandle TransformTween::Scale(Transform& t, float to, float duration) {
    return Scale(t, Vector3(to, to, to), duration);
}

TweenHandle TransformTween::PunchPosition(Transform& t, const Vector3& punch, float duration,
                                          int vibrato, float elasticity) {
    Transform* p = &t;
    // The local position held at the start is the base for the whole punch. Each update writes
    // base plus offset, so other changes to the local position made meanwhile are overwritten.
    return Tween::Punch([p] { return p->LocalPosition(); },
                        [p](Vector3 v) { p->SetLocalPosition(v); }, punch, duration, vibrato,
                        elasticity, p);
}

TweenHandle TransformTween::PunchRotation(Transform& t, const Vector3& punch, float duration,
                                          int vibrato, float elasticity) {
    // The last two arguments, randomness and fadeOut, are only placeholders for a punch.
    return RotationPath(t, true, punch, duration, vibrato, elasticity, 0.0f, false);
}

TweenHandle TransformTween::PunchScale(Transform& t, const Vector3& punch, float duration,
                                       int vibrato, float elasticity) {
    Transform* p = &t;
    return Tween::Punch([p] { return p->LocalScale(); }, [p](Vector3 v) { p->SetLocalScale(v); },
                        punch, duration, vibrato, elasticity, p);
}

TweenHandle TransformTween::ShakePosition(Transform& t, float duration, const Vector3& strength,
                                          int vibrato, float randomness, bool fadeOut) {
    Transform* p = &t;
    // Shake takes the duration before the strength, while Punch takes the punch before the
    // duration.
    return Tween::Shake([p] { return p->LocalPosition(); },
                        [p](Vector3 v) { p->SetLocalPosition(v); }, duration, strength, vibrato,
                        randomness, fadeOut, p);
}

TweenHandle TransformTween::ShakeRotation(Transform& t, float duration, const Vector3& strength,
                                          int vibrato, float randomness, bool fadeOut) {
    // The 1.0 fills the elasticity slot, which a shake does not read.
    return RotationPath(t, false, strength, duration, vibrato, 1.0f, randomness, fadeOut);
}

TweenHandle TransformTween::ShakeScale(Transform& t, float duration, const Vector3& strength,
                                       int vibrato, float randomness, bool fadeOut) {
    Transform* p = &t;
    return Tween::Shake([p] { return p->LocalScale(); }, [p](Vector3 v) { p->SetLocalScale(v); },
                        duration, strength, vibrato, randomness, fadeOut, p);
}
