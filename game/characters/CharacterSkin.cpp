/*
 * Hands a character kind and a scale to the effect components that Awake collected once from the
 * model, inactive ones included.
 */
#include "game/characters/CharacterSkin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "game/characters/CharacterParticle.h"

RUBBLE_REGISTER_COMPONENT(CharacterSkin, Component, [](TypeInfo&) {})

void CharacterSkin::Activate(CharacterTypes pCharacterType, float pScale) {
    for (const Ref<CharacterParticle>& ref : _particleActivators) {
        CharacterParticle* p = ref.Get();
        if (!p) continue;
        p->Activate(pCharacterType);
        // Scaling comes after Activate, which may reparent the effect keeping its world pose and
        // so change its local scale.
        Transform& t = p->transform();
        t.SetLocalScale(t.LocalScale() * pScale);
    }
}

void CharacterSkin::Awake() {
    _particleActivators.clear();
    for (CharacterParticle* p : gameObject().GetComponentsInChildren<CharacterParticle>(true))
        _particleActivators.emplace_back(p);
}
