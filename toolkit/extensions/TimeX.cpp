#include "toolkit/extensions/TimeX.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace PellmarkTools::Core::Extensions {

bool TimeX::IsTimeUp(float startTime, float duration) {
    return Time::time() - startTime >= duration;
}

float TimeX::TimeProgression(float startTime, float duration) {
    // A zero duration is over as soon as it starts.
    if (duration <= 0.0f) return Time::time() >= startTime ? 1.0f : 0.0f;
    return Mathf::Clamp01((Time::time() - startTime) / duration);
}

}  // namespace PellmarkTools::Core::Extensions
