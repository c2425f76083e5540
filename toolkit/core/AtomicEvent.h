#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace PellmarkTools::Core {

// A parameterless multicast event whose handler list may be changed from any thread: adding and
// removing swap in a new list with a compare-and-swap loop, so concurrent changes never lose one
// another. Invoke calls the handlers of the list as it was when the call began, in the order
// they were added. Handlers bound to an engine object are skipped once that object is freed.
class AtomicEvent {
public:
    using Handler = std::function<void()>;

    AtomicEvent();

    // Adds a handler; returns an id for Remove.
    uint64_t Add(Handler handler);
    // Adds a handler that lives as long as owner (a component or game object).
    uint64_t Add(const Object* owner, Handler handler);
    // Removes the handler with that id; unknown ids are ignored.
    void Remove(uint64_t id);
    // Removes every handler.
    void Clear();
    // Calls every handler.
    void Invoke() const;
    // Number of handlers.
    size_t Count() const;

private:
    struct Entry {
        uint64_t id = 0;
        std::shared_ptr<ObjectAnchor> anchor;
        std::shared_ptr<const Handler> handler;
    };
    using List = std::vector<Entry>;

    uint64_t AddEntry(Entry entry);

    std::atomic<std::shared_ptr<const List>> _list;
    std::atomic<uint64_t> _nextId{1};
};

}  // namespace PellmarkTools::Core
