/*
 * Forwards damage to whichever handlers were installed last, held in one shared slot.
 */
#include "game/destruction/CharacterDamage.h"

#include <utility>

namespace {
CharacterDamage::Handlers& Installed() {
    // Built on first use, so Install works even during static initialisation.
    static CharacterDamage::Handlers handlers;
    return handlers;
}
}  // namespace

void CharacterDamage::Install(Handlers pHandlers) {
    Installed() = std::move(pHandlers);
}

bool CharacterDamage::TakeDamage(GameObject& pObject, float pDamage, const Vector3& pForceVector) {
    const Handlers& h = Installed();
    // The handler is tested first because calling an empty std::function throws.
    return h.takeDamage && h.takeDamage(pObject, pDamage, pForceVector);
}

bool CharacterDamage::TakeExplosionDamage(GameObject& pObject, float pDamage,
                                          const Vector3& pPosition, float pForce, float pRadius) {
    const Handlers& h = Installed();
    return h.takeExplosionDamage &&
           h.takeExplosionDamage(pObject, pDamage, pPosition, pForce, pRadius);
}
