/*
 * Lists a container's direct children and requests their destruction.
 */
#include "toolkit/extensions/HierarchyX.h"

namespace PellmarkTools::Core::Extensions {

std::vector<Transform*> HierarchyX::GetOnlyChildren(const Transform& container) {
    return {container.Children().begin(), container.Children().end()};
}

void HierarchyX::SafeDestroyChildren(const Transform& container, bool forceImmediate) {
    // Walks a copy of the child list, so changes to the container's children cannot upset the
    // loop.
    for (Transform* child : GetOnlyChildren(container))
        ObjectX::SafeDestroy(&child->gameObject(), forceImmediate);
}

}  // namespace PellmarkTools::Core::Extensions
