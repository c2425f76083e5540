#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"

namespace PellmarkTools::TweenAnimations {

class TweenAnimation;

// One step of a TweenSequence: an animation appended or inserted at a time, a pause, or a call.
struct SequencePart {
    enum class AddMethod { Append = 0, Insert = 1, AppendInterval = 2, AppendCallback = 3 };

    AddMethod addMethod = AddMethod::Append;
    // Seconds from the sequence's start, for Insert.
    float insertAtPosition = 0.0f;
    // The animation of Append and Insert.
    Ref<TweenAnimation> animation;
    // Seconds of an AppendInterval pause.
    float intervalDuration = 0.0f;
    // The calls of AppendCallback.
    SceneEvent<> callback;

    // True when the method needs an animation (Append, Insert).
    bool MustHaveAnimation() const {
        return addMethod == AddMethod::Append || addMethod == AddMethod::Insert;
    }

    // Lists the fields for scene files.
    template <typename Fields>
    static void Reflect(Fields& f) {
        f.Field("addMethod", &SequencePart::addMethod)
            .Field("insertAtPosition", &SequencePart::insertAtPosition)
            .Field("animation", &SequencePart::animation)
            .Field("intervalDuration", &SequencePart::intervalDuration)
            .Field("callback", &SequencePart::callback);
    }
};

}  // namespace PellmarkTools::TweenAnimations
