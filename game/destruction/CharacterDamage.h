#pragma once

#include <functional>

#include "engine/core/Vector3.h"

class GameObject;

// How throws and blasts reach characters. Characters are found on the touched object or its
// nearest ancestor; the character type installs its two calls here when it joins the game, so
// the throwing code never names it. With nothing installed, no object holds a character and
// both calls find none.
class CharacterDamage {
public:
    struct Handlers {
        // Deals contact damage (amount, force vector) to the character on the object or its
        // nearest ancestor; false when there is none.
        std::function<bool(GameObject&, float, const Vector3&)> takeDamage;
        // Deals blast damage (amount, centre, strength, radius); false when there is none.
        std::function<bool(GameObject&, float, const Vector3&, float, float)> takeExplosionDamage;
    };

    // Replaces the installed calls (empty handlers uninstall them).
    static void Install(Handlers pHandlers);
    // Contact damage to the character on the object or above it; false when none was found.
    static bool TakeDamage(GameObject& pObject, float pDamage, const Vector3& pForceVector);
    // Blast damage to the character on the object or above it; false when none was found.
    static bool TakeExplosionDamage(GameObject& pObject, float pDamage, const Vector3& pPosition,
                                    float pForce, float pRadius);
};
