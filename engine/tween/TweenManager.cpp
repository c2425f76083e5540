/*
 * Owns the top-level tweens and advances them once per call of Tweens(). New tweens wait in a
 * pending list, join the active list at the next stage, and leave it after the update loop once
 * killed or handed to a sequence. Lookups by target go through an index of weak entries that may
 * be stale: readers filter them, and a prune clears them out when they pile up. Group calls first
 * collect strong references, so callbacks may add or kill tweens while the group is being walked.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

TweenManager::TweenManager() {
    _active.reserve(static_cast<size_t>(_tweenerCapacity + _sequenceCapacity));
    _pending.reserve(64);
}

TweenManager::~TweenManager() {
    // Sequences free their nested tweens, whose counters live here: free everything first.
    _pending.clear();
    _active.clear();
}

void TweenManager::Tweens() {
    std::vector<std::shared_ptr<TweenCore>> arrived;
    arrived.swap(_pending);
    // Killed or nested arrivals stay behind in `arrived`, which lets go of them when the function
    // returns.
    for (auto& t : arrived)
        if (!t->IsKilled() && !t->IsNested()) _active.push_back(std::move(t));
    const float dt = Time::deltaTime();
    const float realDt = Time::unscaledDeltaTime();
    // Tweens made from here on go to _pending, so the list does not change under the loop.
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = _active[i].get();
        // Checked again at each step, because a callback of an earlier tween in this same pass may
        // have killed this one or put it in a sequence.
        if (t->IsKilled() || t->IsNested()) continue;
        t->Update(t->unscaledTime ? realDt : dt);
    }
    // Erasing waits until the loop is over, so no tween is dropped while its own Update is still
    // running.
    std::erase_if(_active, [](const std::shared_ptr<TweenCore>& t) {
        return t->IsKilled() || t->IsNested();
    });
    PruneIndex();
}

void TweenManager::Add(const std::shared_ptr<TweenCore>& tween) {
    tween->SetLiveCounter(tween->IsSequence() ? &_liveSequences : &_liveTweeners);
    tween->MarkCreated();
    // Set before Index, which copies the serial into the entry.
    tween->serial = _nextSerial++;
    _pending.push_back(tween);
    Index(tween);
    CheckCapacity();
}

void TweenManager::Retarget(const std::shared_ptr<TweenCore>& tween, TweenTarget target) {
    // The entry under the old target is left in place: OnTarget skips it because the target no
    // longer matches, and PruneIndex removes it later.
    tween->target = std::move(target);
    Index(tween);
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
    // Stop can run callbacks that add tweens and so change the index; the collected list is
    // unaffected.
    auto hits = OnTarget(target);
    for (auto& t : hits) t->Stop(complete);
    return static_cast<int>(hits.size());
}

int TweenManager::Complete(const TweenTarget& target) {
    auto hits = OnTarget(target);
    for (auto& t : hits) t->Complete();
    // Counts the tweens found, including endless ones, which Complete leaves running.
    return static_cast<int>(hits.size());
}

bool TweenManager::IsTweening(const TweenTarget& target, bool onlyPlaying) const {
    // A tween whose target was destroyed stays listed until its next update kills it, so the
    // target is checked here as well.
    for (const auto& t : OnTarget(target))
        if (t->TargetAlive() && (!onlyPlaying || t->IsPlaying())) return true;
    return false;
}

int TweenManager::Pause(const TweenTarget& target) {
    auto hits = OnTarget(target);
    for (auto& t : hits) t->Pause();
    return static_cast<int>(hits.size());
}

int TweenManager::Play(const TweenTarget& target) {
    auto hits = OnTarget(target);
    for (auto& t : hits) t->Play();
    return static_cast<int>(hits.size());
}

int TweenManager::KillById(std::string_view id, bool complete) {
    // Tweens without an id are passed over, even when the caller gives an empty one.
    auto hits = Select([&](const TweenCore& t) { return !t.id.empty() && t.id == id; });
    for (auto& t : hits) t->Stop(complete);
    return static_cast<int>(hits.size());
}

int TweenManager::KillAll(bool complete) {
    auto hits = Select([](const TweenCore&) { return true; });
    for (auto& t : hits) t->Stop(complete);
    return static_cast<int>(hits.size());
}

void TweenManager::SetCapacity(int tweeners, int sequences) {
    // Negative capacities count as 0. Reserving less than the list already has does not shrink it.
    _tweenerCapacity = std::max(tweeners, 0);
    _sequenceCapacity = std::max(sequences, 0);
    _active.reserve(static_cast<size_t>(_tweenerCapacity + _sequenceCapacity));
}

// Looks at both lists, since a new tween is pending until the next stage. Nested tweens are left
// out here, although the live counters include them.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto* list : {&_active, &_pending})
        for (const auto& t : *list)
            if (!t->IsKilled() && !t->IsNested()) ++n;
    return n;
}

template <typename Filter>
std::vector<std::shared_ptr<TweenCore>> TweenManager::Select(Filter filter) const {
    std::vector<std::shared_ptr<TweenCore>> out;
    for (const auto* list : {&_active, &_pending})
        for (const auto& t : *list)
            if (!t->IsKilled() && !t->IsNested() && filter(*t)) out.push_back(t);
    return out;
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::OnTarget(const TweenTarget& target) const {
    std::vector<std::shared_ptr<TweenCore>> out;
    if (!target.HasTarget()) return out;
    auto it = _byTarget.find(target.Id());
    if (it == _byTarget.end()) return out;
    for (const Indexed& e : it->second) {
        std::shared_ptr<TweenCore> t = e.tween.lock();
        // A retargeted tween has an entry under each target it had; only the current counts,
        // and only once (its latest entry carries its serial like the first).
        if (!t || t->IsKilled() || t->IsNested() || !t->target.Matches(target)) continue;
        if (std::any_of(out.begin(), out.end(), [&](const auto& o) { return o == t; })) continue;
        out.push_back(std::move(t));
    }
    // Retargeting appends an old tween behind newer ones: entries with serials 3, 1 come out as 1,
    // 3, so group calls run in creation order.
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a->serial < b->serial; });
    return out;
}

void TweenManager::Index(const std::shared_ptr<TweenCore>& tween) {
    if (!tween->target.HasTarget()) return;
    // The entry holds the tween weakly, so the index does not keep it alive.
    _byTarget[tween->target.Id()].push_back({tween->serial, tween});
    ++_indexEntries;
}

void TweenManager::PruneIndex() {
    const size_t live = _active.size() + _pending.size();
    // Rebuilding only past this limit spreads its cost over many frames: with 10 tweens held, 84
    // entries are tolerated and the 85th triggers a sweep.
    if (_indexEntries <= 2 * live + 64) return;
    _indexEntries = 0;
    for (auto it = _byTarget.begin(); it != _byTarget.end();) {
        const void* id = it->first;
        std::erase_if(it->second, [id](const Indexed& e) {
            std::shared_ptr<TweenCore> t = e.tween.lock();
            return !t || t->IsKilled() || t->IsNested() || t->target.Id() != id;
        });
        // Two entries of one tween under the same target (retargeted away and back) are
        // harmless: lookups skip the repeat.
        _indexEntries += it->second.size();
        // Targets left without entries are removed too, or the map would grow with every target
        // ever tweened.
        it = it->second.empty() ? _byTarget.erase(it) : std::next(it);
    }
}

void TweenManager::CheckCapacity() {
    if (_capacityWarned) return;
    // Exceeding either limit is enough. The counters drop as soon as a tween is killed, so
    // replaced tweens do not add up here.
    if (_liveTweeners <= _tweenerCapacity && _liveSequences <= _sequenceCapacity) return;
    _capacityWarned = true;
    Log::Warning(
        Format("Tween: more than {0} tweeners or {1} sequences alive at once; storage grows "
               "past the capacity (raise it with Tweens::SetCapacity)",
               _tweenerCapacity, _sequenceCapacity));
}
