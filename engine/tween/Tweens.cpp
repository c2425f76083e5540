#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace {

TweenManager& Manager() {
    return Engine::Current().Module<TweenManager>();
}

}  // namespace

int Tweens::Kill(const TweenTarget& target, bool complete) {
    return Manager().Kill(target, complete);
}

int Tweens::Complete(const TweenTarget& target) {
    return Manager().Complete(target);
}

bool Tweens::IsTweening(const TweenTarget& target, bool onlyPlaying) {
    return Manager().IsTweening(target, onlyPlaying);
}

int Tweens::Pause(const TweenTarget& target) {
    return Manager().Pause(target);
}

int Tweens::Play(const TweenTarget& target) {
    return Manager().Play(target);
}

int Tweens::KillById(std::string_view id, bool complete) {
    return Manager().KillById(id, complete);
}

int Tweens::KillAll(bool complete) {
    return Manager().KillAll(complete);
}

void Tweens::SetCapacity(int tweeners, int sequences) {
    Manager().SetCapacity(tweeners, sequences);
}

void Tweens::SetDefaultEase(Ease ease) {
    Manager().SetDefaultEase(ease);
}

Ease Tweens::DefaultEase() {
    return Manager().DefaultEase();
}

int Tweens::ActiveCount() {
    return Manager().ActiveCount();
}
