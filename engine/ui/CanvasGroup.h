#pragma once

#include "engine/core/Component.h"

class GameObject;

// An opacity group: its alpha multiplies into every element below it, and its flags switch
// off interaction (buttons, sliders) and pointer hits for the whole subtree. Nested groups
// multiply their alphas and combine their flags unless a group ignores its parents.
class CanvasGroup : public Component {
    RUBBLE_COMPONENT(CanvasGroup)

public:
    // Opacity in [0, 1].
    float alpha = 1.0f;
    // False makes buttons and sliders below it non-interactable.
    bool interactable = true;
    // False lets pointers pass through the elements below it to what lies underneath.
    bool blocksRaycasts = true;
    // True starts a fresh group here: groups above do not count.
    bool ignoreParentGroups = false;

    // The product of the alphas of the enabled groups at and above the object.
    static float AlphaAt(const GameObject& go);
    // True unless an enabled group at or above the object is not interactable.
    static bool InteractableAt(const GameObject& go);
    // True unless an enabled group at or above the object does not block raycasts.
    static bool BlocksRaycastsAt(const GameObject& go);
};
