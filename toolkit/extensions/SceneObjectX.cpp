/*
 * Assigns a layer to an object and, on request, its whole subtree.
 */
#include "toolkit/extensions/SceneObjectX.h"

namespace PellmarkTools::Core::Extensions {

void SceneObjectX::SetLayer(GameObject& target, int layer, bool recursively) {
    target.SetLayer(layer);
    if (!recursively) return;
    // Passing true carries the recursion below the direct children.
    for (Transform* child : target.transform().Children())
        SetLayer(child->gameObject(), layer, true);
}

}  // namespace PellmarkTools::Core::Extensions
