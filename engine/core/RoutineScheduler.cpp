/*
 * Runs coroutines as entries keyed by increasing id, with a second map from coroutine address to
 * id so that StartChild can find the awaiting parent. Start and StartChild register an entry and
 * run it at once through Resume; RunStage later resumes the entries that IsReady accepts. Resume
 * hands an ended routine to Finish, which may in turn resume the waiting parent. Stop removes an
 * entry and its children without waking a parent.
 */
#include "engine/core/RoutineScheduler.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, e] : _entries)
        if (e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!owner || !routine) return {};
    auto e = std::make_unique<Entry>();
    e->id = _nextId++;
    e->handle = routine.Release();
    e->owner = owner;
    e->ownerRaw = owner;
    e->objectRaw = &owner->gameObject();
    uint64_t id = e->id;
    // Registered before Resume, because the body may await a child during its first run and
    // StartChild looks the parent up by this address.
    _byHandle[e->handle.address()] = id;
    _entries[id] = std::move(e);
    Resume(id);
    return {id};
}

void RoutineScheduler::Stop(uint64_t id) {
    auto it = _entries.find(id);
    if (it == _entries.end()) return;
    // Ids are gathered first because Stop erases from the map being walked.
    std::vector<uint64_t> children;
    for (auto& [cid, c] : _entries)
        if (c->parent == id) children.push_back(cid);
    for (uint64_t c : children) Stop(c);
    // Looked up again: destroying a child's frame runs destructors, which may call back into the
    // scheduler.
    it = _entries.find(id);
    if (it == _entries.end()) return;
    Entry& e = *it->second;
    // A coroutine may be destroyed only while suspended, so a running one is just marked and
    // Resume completes the stop.
    if (e.running) {
        // A routine that stops itself ends when it next suspends.
        e.stopped = true;
        return;
    }
    _byHandle.erase(e.handle.address());
    e.handle.destroy();
    _entries.erase(it);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    std::vector<uint64_t> ids;
    // Children share their parent's owner and are reached through Stop, so only entries without a
    // parent are collected.
    for (auto& [id, e] : _entries)
        if (e->ownerRaw == owner && e->parent == 0) ids.push_back(id);
    for (uint64_t id : ids) Stop(id);
}

void RoutineScheduler::StopAllOfObject(const GameObject* object) {
    std::vector<uint64_t> ids;
    for (auto& [id, e] : _entries)
        if (e->objectRaw == object && e->parent == 0) ids.push_back(id);
    for (uint64_t id : ids) Stop(id);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    auto it = _entries.find(id);
    return it != _entries.end() && !it->second->stopped;
}

void RoutineScheduler::RunStage(bool endOfFrame) {
    _inEndStage = endOfFrame;
    // The snapshot is in id order, so older routines go first and those started during the stage
    // wait for a later one.
    std::vector<uint64_t> ids;
    ids.reserve(_entries.size());
    for (auto& [id, e] : _entries) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = _entries.find(id);
        if (it == _entries.end()) continue;
        Entry& e = *it->second;
        if (e.running || e.stopped) continue;
        // A routine of an object on its way out does not run again.
        if (!e.owner.GetLive()) {
            Stop(id);
            continue;
        }
        if (IsReady(e, endOfFrame)) Resume(id);
    }
    _inEndStage = false;
}

uint64_t RoutineScheduler::StartChild(Routine::Handle parent, Routine child) {
    auto pit = _byHandle.find(parent.address());
    if (pit == _byHandle.end() || !child) return 0;
    Entry& p = *_entries[pit->second];
    auto e = std::make_unique<Entry>();
    e->id = _nextId++;
    e->handle = child.Release();
    e->owner = p.owner;
    e->ownerRaw = p.ownerRaw;
    e->objectRaw = p.objectRaw;
    e->parent = p.id;
    uint64_t id = e->id;
    _byHandle[e->handle.address()] = id;
    _entries[id] = std::move(e);
    Resume(id);
    return id;
}

bool RoutineScheduler::IsReady(const Entry& e, bool endOfFrame) const {
    const Routine::promise_type& p = e.handle.promise();
    uint64_t frame = Time::frameCount();
    if (endOfFrame) {
        if (p.wait != Routine::Wait::EndOfFrame) return false;
        // A wait recorded in this same frame with inEndStage set holds until a later frame, so a
        // routine that waits again cannot loop within one stage.
        return p.frame < frame || !p.inEndStage;
    }
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::NextFrame:
            return frame > p.frame;
        case Routine::Wait::Seconds:
            // Even a zero wait needs a new frame. The margin absorbs rounding: with until at 2.0,
            // a time of 1.9999995 counts as reached.
            return frame > p.frame && Time::time() >= p.until - 1e-6;
        case Routine::Wait::RealSeconds:
            return frame > p.frame && Time::unscaledTime() >= p.until - 1e-6;
        case Routine::Wait::Until:
            return frame > p.frame && p.condition && (*p.condition)() == p.conditionWanted;
        case Routine::Wait::EndOfFrame:
        case Routine::Wait::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(uint64_t id) {
    auto it = _entries.find(id);
    if (it == _entries.end()) return;
    Entry* e = it->second.get();
    e->running = true;
    e->handle.promise().wait = Routine::Wait::None;
    e->handle.resume();
    // Cleared before the check below, since Stop would otherwise only mark the entry again.
    e->running = false;
    if (e->stopped) {
        e->stopped = false;
        Stop(id);
        return;
    }
    if (e->handle.done()) Finish(id);
}

void RoutineScheduler::Finish(uint64_t id) {
    auto it = _entries.find(id);
    if (it == _entries.end()) return;
    uint64_t parent = it->second->parent;
    _byHandle.erase(it->second->handle.address());
    it->second->handle.destroy();
    _entries.erase(it);
    if (!parent) return;
    auto pit = _entries.find(parent);
    if (pit == _entries.end()) return;
    Entry& p = *pit->second;
    Routine::promise_type& pp = p.handle.promise();
    if (pp.wait != Routine::Wait::Child || pp.child != id) return;
    pp.wait = Routine::Wait::None;
    pp.child = 0;
    // The parent is still inside its await when the child ended at once; it continues by
    // itself then.
    if (!p.running) Resume(parent);
}
