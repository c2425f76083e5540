/*
 * Builds one sequence tween from the authored parts. Play walks the list in order, starts each
 * part's animation to get its tween and hands that to the sequence, so the presets' own ease and
 * loops apply. The two jump methods bypass the sequence and go to the animations directly.
 */
#include "toolkit/tween_presets/TweenSequence.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tween.h"
#include "toolkit/tween_presets/TweenAnimation.h"

namespace PellmarkTools::TweenAnimations {

namespace {

// The names must stay in the order of the enumerators, whose values run from 0 to 3.
[[maybe_unused]] const bool kAddMethodNames =
    EnumRegistry::RegisterSequential<SequencePart::AddMethod>(
        {"Append", "Insert", "AppendInterval", "AppendCallback"});

}  // namespace

RUBBLE_REGISTER_COMPONENT(TweenSequence, Component, [](TypeInfo& t) {
    t.Field("sequenceParts", &TweenSequence::sequenceParts);
})

RUBBLE_REGISTER_METHODS(TweenSequence, [](MethodTable<TweenSequence>& m) {
    m.Method("Play", [](TweenSequence& s) { s.Play(); })
        .Method("SetToStartValue", &TweenSequence::SetToStartValue)
        .Method("SetToEndValue", &TweenSequence::SetToEndValue);
})

TweenHandle TweenSequence::Play() {
    sequence.Kill();
    sequence = Tween::Sequence();
    for (size_t i = 0; i < sequenceParts.size(); ++i) {
        SequencePart& part = sequenceParts[i];
        TweenAnimation* animation = part.animation.Get();
        if (part.MustHaveAnimation() && !animation) {
            // Parts are numbered from 1 in the message: index 0 is reported as part 1.
            Log::Error("TweenSequence on '" + gameObject().Name() + "': part " +
                       std::to_string(i + 1) + " needs an animation");
            // Skips only this part; the rest of the sequence is still built.
            continue;
        }
        switch (part.addMethod) {
            case SequencePart::AddMethod::Append:
                // Play runs now, while the sequence is being built, so the object jumps to its
                // start value at once, not when its turn comes.
                sequence.Append(animation->Play(true, true));
                break;
            case SequencePart::AddMethod::Insert:
                sequence.Insert(part.insertAtPosition, animation->Play(true, true));
                break;
            case SequencePart::AddMethod::AppendInterval:
                sequence.AppendInterval(part.intervalDuration);
                break;
            case SequencePart::AddMethod::AppendCallback: {
                // The parts may be edited while the sequence runs: look the part up at call time.
                Ref<TweenSequence> self(this);
                // Captures the index, not a reference to the part, because editing the vector can
                // move its elements. The checks make the call do nothing if the component is gone
                // or the list has become too short.
                sequence.AppendCallback([self, i] {
                    TweenSequence* s = self.GetLive();
                    if (s && i < s->sequenceParts.size()) s->sequenceParts[i].callback.Invoke();
                });
                break;
            }
        }
    }
    return sequence;
}

void TweenSequence::SetToStartValue() {
    // Pauses and calls normally have no animation and are passed over.
    for (SequencePart& part : sequenceParts)
        if (TweenAnimation* a = part.animation.Get()) a->SetToStartValue();
}

void TweenSequence::SetToEndValue() {
    for (SequencePart& part : sequenceParts)
        if (TweenAnimation* a = part.animation.Get()) a->SetToEndValue();
}

void TweenSequence::OnDestroy() {
    // Stops the sequence along with its component.
    sequence.Kill();
}

}  // namespace PellmarkTools::TweenAnimations
