#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace PellmarkTools::Core::Extensions {

// Helpers on components: get-or-add, and copies of the fields a type declares itself.
class ComponentX {
public:
    // The object's component of type T, or a newly added one.
    template <typename T>
    static T* GetOrAddComponent(GameObject& target) {
        if (T* existing = target.GetComponent<T>()) return existing;
        return target.AddComponent<T>();
    }
    // Adds a T to the object and copies source's own fields into it; returns the new component.
    template <typename T>
    static T* CopyComponent(GameObject& target, const T& source) {
        T* added = target.AddComponent<T>();
        CopyFieldsOf(*added, source);
        return added;
    }
    // When both have exactly the same run-time type, copies every field that type declares
    // itself (its registered fields, not its bases') from other and returns component; with
    // different types nothing is copied and null is returned.
    template <typename T>
    static T* CopyFieldsOf(T& component, const T& other) {
        return CopyOwnFields(component, other) ? &component : nullptr;
    }

private:
    static bool CopyOwnFields(Component& component, const Component& other);
};

}  // namespace PellmarkTools::Core::Extensions
