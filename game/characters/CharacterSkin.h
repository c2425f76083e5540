#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/CharacterTypes.h"

class CharacterParticle;

// A character model used as a preview (the character shop's buttons and its large preview):
// it shows the effects of the kind it displays through the model's particle activators.
class CharacterSkin : public Component {
    RUBBLE_COMPONENT(CharacterSkin)

public:
    // Activates every particle activator for the kind and multiplies each one's local scale by
    // pScale, matched or not (a second call multiplies again).
    void Activate(CharacterTypes pCharacterType, float pScale);

    // The activators taken at creation, in hierarchy order.
    const std::vector<Ref<CharacterParticle>>& particleActivators() const {
        return _particleActivators;
    }

protected:
    void Awake() override;

private:
    std::vector<Ref<CharacterParticle>> _particleActivators;
};
