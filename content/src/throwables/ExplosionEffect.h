#pragma once

#include "content/src/levels/SceneJson.h"

// The effect of a blast, sized by its radius: a bright flash sphere, an expanding fireball of
// additive particles, hot sparks and soft grey smoke rising after it. None of its systems plays
// on awake; the explosive plays the root system with its children when it blasts.
class ExplosionEffect {
public:
    // The colouring of a blast: a fireball, a shower of coloured sparks (fireworks), a pale
    // gold-and-blue burst, or a huge green-white flash with a thick cloud.
    enum class Look { Fire, Sparkle, Holy, Nuke };

    // The effect object ("ExplosionEffect") with the given file id, for a blast radius in metres.
    static SceneJson::Json Document(int pId, float pRadius, Look pLook = Look::Fire);
};
