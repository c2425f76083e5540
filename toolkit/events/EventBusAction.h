#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "toolkit/events/BaseEventBusAction.h"

namespace PellmarkTools::Core::DesignPatterns {

// The callback list of one bus event. EventBusAction<> takes parameterless handlers,
// EventBusAction<T> handlers of one T argument. An event is an empty class deriving from one of
// them: `struct LevelWon : EventBusAction<int> {};`. A handler is a free function or an object
// and member function; the same handler may be added more than once (it then runs once per
// addition) and RemoveListener takes back its most recent addition only. A handler bound to a
// component is dropped once the component is freed.
template <typename... Args>
class EventBusActionOf : public Helpers::BaseEventBusAction {
public:
    using Function = void (*)(Args...);

    // Adds a free function handler.
    void AddListener(Function handler) {
        _functions.push_back({handler, callback.Subscribe(std::function<void(Args...)>(handler))});
    }
    // Adds obj's method as a handler; obj must outlive its registration unless it is a component.
    template <typename T>
    void AddListener(T* obj, void (T::*method)(Args...)) {
        callback.Subscribe(obj, method);
    }
    // Removes the most recent addition of the free function; absent handlers are ignored.
    void RemoveListener(Function handler) {
        for (size_t i = _functions.size(); i-- > 0;) {
            if (_functions[i].first != handler) continue;
            callback.Unsubscribe(_functions[i].second);
            _functions.erase(_functions.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    // Removes the most recent addition of obj's method; absent handlers are ignored.
    template <typename T>
    void RemoveListener(T* obj, void (T::*method)(Args...)) {
        callback.Unsubscribe(obj, method);
    }
    // Empties the list; the event stays registered on the bus.
    void RemoveAllListener() {
        callback.Clear();
        _functions.clear();
    }
    // Calls every handler in the order added. An exception thrown by a handler stops the ones
    // after it and reaches the caller.
    void Invoke(Args... args) { callback.Invoke(args...); }

    // The handlers, in the order added.
    Event<Args...> callback;

private:
    std::vector<std::pair<Function, uint64_t>> _functions;
};

// A bus event without an argument (EventBusAction<>) or with one argument (EventBusAction<T>).
template <typename T = void>
class EventBusAction : public EventBusActionOf<T> {};

template <>
class EventBusAction<void> : public EventBusActionOf<> {};

}  // namespace PellmarkTools::Core::DesignPatterns
