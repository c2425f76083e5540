/*
 * Keeps handlers in an immutable list behind an atomic shared pointer: each change publishes a new
 * list, and readers work on the one they loaded.
 */
#include "toolkit/core/AtomicEvent.h"

#include <algorithm>

namespace PellmarkTools::Core {

// Starts with an empty list, not a null pointer, because the other methods dereference it
// unchecked.
AtomicEvent::AtomicEvent() : _list(std::make_shared<const List>()) {}

uint64_t AtomicEvent::Add(Handler handler) {
    Entry e;
    // Shared, so copying the list copies pointers and not the callables.
    e.handler = std::make_shared<const Handler>(std::move(handler));
    return AddEntry(std::move(e));
}

uint64_t AtomicEvent::Add(const Object* owner, Handler handler) {
    Entry e;
    // A null owner leaves the anchor empty, and Invoke then treats the handler as unowned.
    if (owner) e.anchor = owner->Anchor();
    e.handler = std::make_shared<const Handler>(std::move(handler));
    return AddEntry(std::move(e));
}

uint64_t AtomicEvent::AddEntry(Entry entry) {
    entry.id = _nextId.fetch_add(1);
    std::shared_ptr<const List> current = _list.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        next->push_back(entry);
        // On failure, current receives the list now in place, so the next pass copies that one.
        // The id stays the same across retries.
        if (_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return entry.id;
    }
}

void AtomicEvent::Remove(uint64_t id) {
    std::shared_ptr<const List> current = _list.load();
    for (;;) {
        // Searched again on every retry, since another thread may have removed or shifted the
        // entry.
        auto it = std::find_if(current->begin(), current->end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == current->end()) return;
        auto next = std::make_shared<List>(*current);
        next->erase(next->begin() + (it - current->begin()));
        if (_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return;
    }
}

void AtomicEvent::Clear() {
    _list.store(std::make_shared<const List>());
}

void AtomicEvent::Invoke() const {
    // Holding the snapshot keeps its handlers alive even if one removes itself; a handler removed
    // during the call may still run.
    std::shared_ptr<const List> snapshot = _list.load();
    for (const Entry& e : *snapshot) {
        if (e.anchor && !e.anchor->object) continue;
        (*e.handler)();
    }
}

size_t AtomicEvent::Count() const {
    return _list.load()->size();
}

}  // namespace PellmarkTools::Core
