#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Component;
class GameObject;

// Runs the routines of the engine: starts them on a component, resumes them when their wait
// is over, and stops them by handle or with their component or object.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs it up to its first wait; owner must be alive.
    RoutineHandle Start(Component* owner, Routine routine);
    // Stops the routine (and any child it awaits); unknown ids are ignored.
    void Stop(uint64_t id);
    // Stops every routine of the component.
    void StopAllOf(const Component* owner);
    // Stops every routine of every component of the object.
    void StopAllOfObject(const GameObject* object);
    // True while the routine has not ended.
    bool IsRunning(uint64_t id) const;
    // Resumes every routine whose wait is over: the per-frame stage, or the end-of-frame one.
    void RunStage(bool endOfFrame);
    // True while the end-of-frame stage runs.
    bool InEndStage() const { return _inEndStage; }
    // Number of routines not yet ended.
    size_t Count() const { return _entries.size(); }

    // Used by the child-routine awaiter: starts child for the routine that awaits it.
    uint64_t StartChild(Routine::Handle parent, Routine child);

private:
    struct Entry {
        uint64_t id = 0;
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerRaw = nullptr;
        const GameObject* objectRaw = nullptr;
        uint64_t parent = 0;
        bool running = false;
        bool stopped = false;
    };

    bool IsReady(const Entry& e, bool endOfFrame) const;
    // Resumes the entry; finishes it when it ended; resumes its parent when that waited.
    void Resume(uint64_t id);
    void Finish(uint64_t id);

    std::map<uint64_t, std::unique_ptr<Entry>> _entries;
    std::map<const void*, uint64_t> _byHandle;
    uint64_t _nextId = 1;
    bool _inEndStage = false;
};
