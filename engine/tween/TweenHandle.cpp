/*
 * Forwards every handle call to the tween core behind a weak pointer. Live() locks that pointer
 * for the length of one call and turns an expired or killed tween into null, so queries on a dead
 * handle give false or zero and setters just return the handle. Settings go straight into the
 * core's fields, except the target, which passes through the manager because it is indexed there.
 * Sequence calls are filtered by AsSequence, and playback calls by LiveTopLevel, which turns away
 * nested tweens. Start values are accepted only until the tween has started.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace {

// Returns a pointer borrowed from `core`, so callers keep their shared_ptr in a local while they
// use it. A dead handle gives null silently; a live tween that is no sequence is logged.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core, const char* what) {
    if (!core) return nullptr;
    auto* s = dynamic_cast<SequenceCore*>(core.get());
    if (!s)
        Log::Error(std::string("Tween: ") + what + " needs a sequence (made by Tween::Sequence)");
    return s;
}

}  // namespace

bool TweenHandle::IsActive() const {
    return Live() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    auto c = Live();
    return c && c->IsPlaying();
}

// With autoKill on, a top-level tween reads as complete only briefly, for instance inside
// OnComplete: the core kills it right after, and Live() then gives null.
bool TweenHandle::IsComplete() const {
    auto c = Live();
    return c && c->IsComplete();
}

bool TweenHandle::IsSequence() const {
    auto c = Live();
    return c && c->IsSequence();
}

float TweenHandle::Elapsed(bool includeLoops) const {
    auto c = Live();
    if (!c) return 0.0f;
    double e = c->Elapsed();
    double d = c->LoopDuration();
    // A loop of zero length cannot be divided by, so the raw time is returned.
    if (includeLoops || d <= 0.0) return static_cast<float>(e);
    // A finished tween sits exactly on a loop end, where the remainder below would come out as 0
    // instead of a full loop.
    if (c->IsComplete()) return static_cast<float>(d);
    // With loops of 0.5 s and 1.25 s played, floor(2.5) = 2 whole loops are taken off, leaving
    // 0.25 s.
    return static_cast<float>(e - std::floor(e / d) * d);
}

float TweenHandle::Duration(bool includeLoops) const {
    auto c = Live();
    if (!c) return 0.0f;
    return static_cast<float>(includeLoops ? c->FullDuration() : c->LoopDuration());
}

int TweenHandle::CompletedLoops() const {
    auto c = Live();
    return c ? c->CompletedLoops() : 0;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto c = Live()) c->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto c = Live()) {
        // Any negative count becomes -1 (endless) and 0 becomes 1, so -5 gives -1 and 3 stays 3.
        c->loops = loops < 0 ? -1 : std::max(loops, 1);
        c->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot) {
    if (auto c = Live()) {
        c->ease = ease == Ease::Unset ? c->DefaultEase() : ease;
        c->overshoot = overshoot;
        // The core prefers customEase over `ease`, so a curve set earlier would hide the named
        // ease if it stayed.
        c->customEase = nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    // Captured by value, since the lambda lives as long as the tween and may outlast the caller's
    // curve.
    if (auto c = Live()) c->customEase = [curve](float t) { return curve.Evaluate(t); };
    return *this;
}

TweenHandle& TweenHandle::SetEase(std::function<float(float)> ease) {
    // An empty function clears the custom ease, and the core falls back to `ease`.
    if (auto c = Live()) c->customEase = std::move(ease);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool useUnscaledTime) {
    if (auto c = Live()) c->unscaledTime = useUnscaledTime;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto c = Live()) c->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (auto c = Live()) c->autoKill = autoKill;
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (auto c = Live()) c->id = std::move(id);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(TweenTarget target) {
    // Writing the field alone would leave the tween without an index entry under its new target,
    // and lookups by that target would miss it.
    if (auto c = Live()) Engine::Current().Module<TweenManager>().Retarget(c, std::move(target));
    return *this;
}

TweenHandle& TweenHandle::From(float value) {
    return FromValue(value);
}
TweenHandle& TweenHandle::From(Vector2 value) {
    return FromValue(value);
}
TweenHandle& TweenHandle::From(const Vector3& value) {
    return FromValue(value);
}
TweenHandle& TweenHandle::From(const Quaternion& value) {
    return FromValue(value);
}
TweenHandle& TweenHandle::From(const Color& value) {
    return FromValue(value);
}

TweenHandle& TweenHandle::From() {
    auto c = Live();
    // A started tween has already read its start values, and a destroyed target has no current
    // value to swap with.
    if (!c || c->HasStarted() || !c->TargetAlive()) return *this;
    // The core does not expose its value type, so each type that has a From overload is tried in
    // turn.
    if (auto* t = dynamic_cast<Tweener<float>*>(c.get()))
        t->SetFromCurrent();
    else if (auto* t2 = dynamic_cast<Tweener<Vector2>*>(c.get()))
        t2->SetFromCurrent();
    else if (auto* t3 = dynamic_cast<Tweener<Vector3>*>(c.get()))
        t3->SetFromCurrent();
    else if (auto* tq = dynamic_cast<Tweener<Quaternion>*>(c.get()))
        tq->SetFromCurrent();
    else if (auto* tc = dynamic_cast<Tweener<Color>*>(c.get()))
        tc->SetFromCurrent();
    else
        Log::Error("Tween: From() needs a value tween, not a sequence");
    return *this;
}

TweenHandle& TweenHandle::OnStart(Callback callback) {
    // The core begins a tween once, and Restart does not undo that, so a callback set after the
    // start never fires.
    if (auto c = Live()) c->onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(Callback callback) {
    if (auto c = Live()) c->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(Callback callback) {
    // The last loop fires this too, just before OnComplete.
    if (auto c = Live()) c->onStepComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(Callback callback) {
    if (auto c = Live()) c->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnKill(Callback callback) {
    // The core marks the tween killed before it runs this callback, so inside it the handle
    // already reads as dead.
    if (auto c = Live()) c->onKill = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::Append(const TweenHandle& tween) {
    auto c = Live();
    if (auto* s = AsSequence(c, "Append")) {
        // A dead or empty tween is skipped without a message, and the sequence stays as it was.
        if (auto t = tween.Live()) s->Append(t);
    }
    return *this;
}

TweenHandle& TweenHandle::Insert(float at, const TweenHandle& tween) {
    auto c = Live();
    if (auto* s = AsSequence(c, "Insert")) {
        if (auto t = tween.Live()) s->Insert(at, t);
    }
    return *this;
}

TweenHandle& TweenHandle::Join(const TweenHandle& tween) {
    auto c = Live();
    if (auto* s = AsSequence(c, "Join")) {
        if (auto t = tween.Live()) s->Join(t);
    }
    return *this;
}

TweenHandle& TweenHandle::AppendInterval(float seconds) {
    auto c = Live();
    if (auto* s = AsSequence(c, "AppendInterval")) s->AppendInterval(seconds);
    return *this;
}

TweenHandle& TweenHandle::PrependInterval(float seconds) {
    auto c = Live();
    if (auto* s = AsSequence(c, "PrependInterval")) s->PrependInterval(seconds);
    return *this;
}

TweenHandle& TweenHandle::AppendCallback(Callback callback) {
    auto c = Live();
    if (auto* s = AsSequence(c, "AppendCallback")) s->AppendCallback(std::move(callback));
    return *this;
}

TweenHandle& TweenHandle::InsertCallback(float at, Callback callback) {
    auto c = Live();
    if (auto* s = AsSequence(c, "InsertCallback")) s->InsertCallback(at, std::move(callback));
    return *this;
}

void TweenHandle::Play() {
    if (auto c = LiveTopLevel("Play")) c->Play();
}

void TweenHandle::Pause() {
    if (auto c = LiveTopLevel("Pause")) c->Pause();
}

void TweenHandle::Restart(bool includeDelay) {
    if (auto c = LiveTopLevel("Restart")) c->Restart(includeDelay);
}

void TweenHandle::Kill(bool complete) {
    // Uses Live() because a nested tween may be killed too. It is then killed where it stands, as
    // only its sequence moves its clock.
    if (auto c = Live()) c->Stop(complete && !c->IsNested());
}

void TweenHandle::Complete() {
    if (auto c = LiveTopLevel("Complete")) c->Complete();
}

void TweenHandle::Goto(float seconds, bool andPlay) {
    if (auto c = LiveTopLevel("Goto")) c->Goto(seconds, andPlay);
}

bool TweenHandle::operator==(const TweenHandle& other) const {
    // Compares ownership without locking, so handles of one tween stay equal after it is freed.
    // Comparing locked pointers would make all expired handles equal. Two empty handles are equal
    // as well.
    return !_core.owner_before(other._core) && !other._core.owner_before(_core);
}

std::shared_ptr<TweenCore> TweenHandle::Live() const {
    // The lock keeps the tween from being freed during the call. The killed check is needed
    // because the manager may hold a killed tween until its stage ends.
    auto c = _core.lock();
    return c && !c->IsKilled() ? c : nullptr;
}

std::shared_ptr<TweenCore> TweenHandle::LiveTopLevel(const char* what) const {
    auto c = Live();
    if (c && c->IsNested()) {
        Log::Warning(std::string("Tween: ") + what +
                     " on a tween inside a sequence is ignored; control the sequence");
        return nullptr;
    }
    return c;
}

template <typename T>
TweenHandle& TweenHandle::FromValue(const T& value) {
    auto c = Live();
    // Once started, the tween has its start value, so the call is ignored without a message.
    if (!c || c->HasStarted()) return *this;
    // The cast needs the exact value type: a float given to a Vector3 tween is logged, not
    // converted.
    if (auto* t = dynamic_cast<Tweener<T>*>(c.get()))
        t->SetFrom(value);
    else
        Log::Error("Tween: From(value) was given a value of another type than the tween's");
    return *this;
}
