#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterTypes.h"

class ParticleSystem;

// A skin's own effect on a character model (a glow, sparks, smoke): the model carries one per
// effect, each tied to one character kind, and only the one matching the shown kind plays.
// Once activated it plays again every time its object becomes active.
class CharacterParticle : public Component {
    RUBBLE_COMPONENT(CharacterParticle)

public:
    // The kind whose effect this is.
    CharacterTypes characterType = CharacterTypes::Normal;
    // Optional: where the effect moves when activated (a bone of the visible skeleton).
    Ref<Transform> setParentTransform;

    // Plays the effect when the kind is this one's (moving it under setParentTransform first,
    // keeping its world pose); any other kind does nothing.
    void Activate(CharacterTypes pCharacterType);

    // True once Activate matched.
    bool activated() const { return _activated; }
    // The effect taken at creation (the first on the object or below), or null.
    ParticleSystem* particles() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Ref<ParticleSystem> _ps;
    bool _activated = false;
};
