/*
 * Forwards each static call unchanged to the TweenManager module of the current engine, so the
 * tweens, default ease and capacities belong to that engine and not to this class.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace {

// Looked up anew on each call, so a call reaches whichever engine is current at that moment.
// Current() is used without asking HasCurrent(), so an engine has to be current first.
TweenManager& ActiveTweens() {
    return Engine::Current().Module<TweenManager>();
}

}  // namespace

int Tweens::Kill(const TweenTarget& target, bool complete) {
    return ActiveTweens().Kill(target, complete);
}

int Tweens::Complete(const TweenTarget& target) {
    return ActiveTweens().Complete(target);
}

bool Tweens::IsTweening(const TweenTarget& target, bool onlyPlaying) {
    return ActiveTweens().IsTweening(target, onlyPlaying);
}

int Tweens::Pause(const TweenTarget& target) {
    return ActiveTweens().Pause(target);
}

int Tweens::Play(const TweenTarget& target) {
    return ActiveTweens().Play(target);
}

int Tweens::KillById(std::string_view id, bool complete) {
    return ActiveTweens().KillById(id, complete);
}

int Tweens::KillAll(bool complete) {
    return ActiveTweens().KillAll(complete);
}

void Tweens::SetCapacity(int tweeners, int sequences) {
    ActiveTweens().SetCapacity(tweeners, sequences);
}

void Tweens::SetDefaultEase(Ease ease) {
    ActiveTweens().SetDefaultEase(ease);
}

Ease Tweens::DefaultEase() {
    return ActiveTweens().DefaultEase();
}

int Tweens::ActiveCount() {
    return ActiveTweens().ActiveCount();
}
