#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

// A multicast callback list. Handlers run in subscription order. A handler may subscribe or
// unsubscribe anything while the list runs: handlers added during a call wait for the next
// call, handlers removed during a call are skipped. Handlers bound to an engine object (a
// component) are skipped and dropped once that object is freed.
template <typename... Args>
class Event {
public:
    // Adds a member-function handler on obj; the same pair may be added more than once.
    template <typename T>
    void Subscribe(T* obj, void (T::*method)(Args...)) {
        auto e = std::make_shared<Entry>();
        e->id = _nextId++;
        e->target = obj;
        e->type = &typeid(T);
        static_assert(sizeof(method) <= sizeof(e->method), "member pointer too large");
        std::memcpy(e->method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) e->anchor = static_cast<Object*>(obj)->Anchor();
        e->fn = [obj, method](Args... args) { (obj->*method)(args...); };
        _entries.push_back(std::move(e));
    }
    // Removes the last added handler with that object and method; absent pairs are ignored.
    template <typename T>
    void Unsubscribe(T* obj, void (T::*method)(Args...)) {
        unsigned char key[sizeof(Entry::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        for (size_t i = _entries.size(); i-- > 0;) {
            Entry& e = *_entries[i];
            if (e.target == obj && e.type == &typeid(T) &&
                std::memcmp(e.method, key, sizeof(key)) == 0) {
                e.removed = true;
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // Adds a free handler; returns an id for Unsubscribe.
    uint64_t Subscribe(std::function<void(Args...)> fn) {
        auto e = std::make_shared<Entry>();
        e->id = _nextId++;
        e->fn = std::move(fn);
        uint64_t id = e->id;
        _entries.push_back(std::move(e));
        return id;
    }
    // Removes the free handler with that id.
    void Unsubscribe(uint64_t id) {
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i]->id == id) {
                _entries[i]->removed = true;
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    // Calls every handler in subscription order.
    void Invoke(Args... args) {
        std::vector<std::shared_ptr<Entry>> snapshot = _entries;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            if (e->anchor && !e->anchor->object) {
                DropDead(e.get());
                continue;
            }
            e->fn(args...);
        }
    }
    // Removes every handler.
    void Clear() {
        for (auto& e : _entries) e->removed = true;
        _entries.clear();
    }
    // Number of handlers.
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        uint64_t id = 0;
        const void* target = nullptr;
        const std::type_info* type = nullptr;
        unsigned char method[16] = {};
        std::shared_ptr<ObjectAnchor> anchor;
        std::function<void(Args...)> fn;
        bool removed = false;
    };

    void DropDead(Entry* dead) {
        dead->removed = true;
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].get() == dead) {
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    uint64_t _nextId = 1;
};
