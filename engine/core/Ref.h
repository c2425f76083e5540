#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

// A weak handle to a game object or component: reads as empty once the target is freed, so
// nothing dangles. Copyable; comparing two handles compares their targets.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Follows the given object; null gives an empty handle.
    Ref(T* target) : _anchor(target ? static_cast<const Object*>(target)->Anchor() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null once it is freed (or when the handle is empty).
    T* Get() const {
        if (!_anchor || !_anchor->object) return nullptr;
        return static_cast<T*>(_anchor->object);
    }
    // The target or null if it is freed or queued for destruction.
    T* GetLive() const {
        T* t = Get();
        return t && !static_cast<const Object*>(t)->IsDestroyQueued() ? t : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* t = Get();
        assert(t && "dereferencing an empty Ref");
        return t;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // Forgets the target.
    void Reset() { _anchor.reset(); }

private:
    std::shared_ptr<ObjectAnchor> _anchor;
};
