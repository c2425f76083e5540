#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "toolkit/extensions/ObjectX.h"

namespace PellmarkTools::Core::Extensions {

// Helpers on a container's direct children.
class HierarchyX {
public:
    // The direct children (not grandchildren), in order.
    static std::vector<Transform*> GetOnlyChildren(const Transform& container);
    // The components T of the direct children that carry one, in order.
    template <typename T>
    static std::vector<T*> GetOnlyChildrenOfType(const Transform& container) {
        std::vector<T*> out;
        for (Transform* child : container.Children())
            if (T* t = child->gameObject().GetComponent<T>()) out.push_back(t);
        return out;
    }
    // Requests the destruction of every direct child (at the end of the frame).
    static void SafeDestroyChildren(const Transform& container, bool forceImmediate = false);
    // Requests the destruction of every direct child that carries a T.
    template <typename T>
    static void SafeDestroyChildrenOfType(const Transform& container, bool forceImmediate = false) {
        for (T* t : GetOnlyChildrenOfType<T>(container))
            ObjectX::SafeDestroy(&t->gameObject(), forceImmediate);
    }
};

}  // namespace PellmarkTools::Core::Extensions
