/*
 * Ties one particle system to one character kind: Awake finds it, Activate starts it on a matching
 * kind and remembers the match, and OnEnable replays it from then on.
 */
#include "game/characters/CharacterParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"

RUBBLE_REGISTER_COMPONENT(CharacterParticle, Component, [](TypeInfo& t) {
    t.Field("characterType", &CharacterParticle::characterType)
        .Field("setParentTransform", &CharacterParticle::setParentTransform);
})

void CharacterParticle::Activate(CharacterTypes pCharacterType) {
    if (pCharacterType != characterType) return;
    _activated = true;
    ParticleSystem* ps = _ps.Get();
    if (!ps) return;
    // Moved before Play, so the effect starts under its new parent.
    if (Transform* parent = setParentTransform.Get()) ps->transform().SetParent(parent, true);
    ps->Play();
}

ParticleSystem* CharacterParticle::particles() const {
    return _ps.Get();
}

void CharacterParticle::Awake() {
    _ps = gameObject().GetComponentInChildren<ParticleSystem>(true);
}

void CharacterParticle::OnEnable() {
    // Enabling the object before any match must stay silent.
    if (!_activated) return;
    if (ParticleSystem* ps = _ps.Get()) ps->Play();
}
