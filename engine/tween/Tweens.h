#pragma once

#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

// Library-wide control of the current engine's tweens, by target (the transform, camera,
// material ... a tween was made on, or set with SetTarget), by id, or all at once. Only
// top-level tweens and sequences are found; tweens inside a sequence go with it.
class Tweens {
public:
    // Kills the target's tweens where they stand, or at their end when complete is true (their
    // completion callbacks run); returns how many.
    static int Kill(const TweenTarget& target, bool complete = false);
    // Sends the target's tweens to their end (completion callbacks run; endless tweens are
    // left alone); returns how many.
    static int Complete(const TweenTarget& target);
    // Completes and then kills the target's tweens: the reset before a tween is restarted on
    // the same target. Endless tweens stop where they are.
    static int CompleteAndKill(const TweenTarget& target) { return Kill(target, true); }
    // True while a tween on the target lives (and is not paused, when onlyPlaying).
    static bool IsTweening(const TweenTarget& target, bool onlyPlaying = false);
    // Pauses or resumes the target's tweens; returns how many.
    static int Pause(const TweenTarget& target);
    static int Play(const TweenTarget& target);
    // Kills the tweens with the id (see TweenHandle::SetId); returns how many.
    static int KillById(std::string_view id, bool complete = false);
    // Kills every tween; returns how many.
    static int KillAll(bool complete = false);
    // A hint of the peak number of live tweeners and sequences: storage is reserved for them,
    // and going past either logs one warning per run (the tweens still run).
    static void SetCapacity(int tweeners, int sequences);
    // The ease tweeners get when made (OutQuad until changed).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
    // Top-level tweens and sequences alive, playing or paused.
    static int ActiveCount();
};
