#pragma once

#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace PellmarkTools::Core::Extensions {

// Helpers on scene objects: layers and the search for the nearest component.
class SceneObjectX {
public:
    // Sets the object's layer; when recursively, every descendant's too, depth first.
    static void SetLayer(GameObject& target, int layer, bool recursively = false);
    // Among the active components of type T in the loaded scenes, the one whose object is
    // nearest to center (the first found on a tie); null when there are none.
    template <typename T>
    static T* FindClosestObjectsOfType(const Vector3& center) {
        T* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (T* candidate : Engine::FindObjectsOfType<T>()) {
            float d = (candidate->transform().Position() - center).SqrMagnitude();
            if (d < bestDistance) {
                bestDistance = d;
                best = candidate;
            }
        }
        return best;
    }
};

}  // namespace PellmarkTools::Core::Extensions
