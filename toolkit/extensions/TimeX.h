#pragma once

namespace PellmarkTools::Core::Extensions {

// Timers on game time (seconds since start).
class TimeX {
public:
    // now - startTime >= duration.
    static bool IsTimeUp(float startTime, float duration);
    // (now - startTime) / duration clamped to [0, 1].
    static float TimeProgression(float startTime, float duration);
};

}  // namespace PellmarkTools::Core::Extensions
