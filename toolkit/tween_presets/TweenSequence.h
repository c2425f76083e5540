#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "toolkit/tween_presets/SequencePart.h"

namespace PellmarkTools::TweenAnimations {

// Chains tween presets into one sequence: appended or inserted animations, pauses and calls,
// in part order.
class TweenSequence : public Component {
    RUBBLE_COMPONENT(TweenSequence)

public:
    // Kills the running sequence and plays a new one built from the parts; returns it.
    TweenHandle Play();
    // Every part's animation jumps to its start value, in part order.
    void SetToStartValue();
    // Every part's animation jumps to its end value, in part order.
    void SetToEndValue();

    std::vector<SequencePart> sequenceParts;
    // The running sequence.
    TweenHandle sequence;

protected:
    void OnDestroy() override;
};

}  // namespace PellmarkTools::TweenAnimations
