#pragma once

#include <string>
#include <vector>

// The audio manager's seven sounds as named assets (toolkit AudioData): "Explosion",
// "Furniture_Break", "Small_Object_Break", "Impact", "Throw_Heavy", "Throw_Light" and
// "Throw_Medium". Each is made by its generator on first request: a multi-clip sound over the
// sound bank's variations (SoundBank::ClipsFor), shuffled so two plays in a row differ, with
// its channel, volume and pitch.
class MainSounds {
public:
    // Registers the generator of every sound of Ids() (nothing is made yet). Call once at
    // start-up, after SoundBank::RegisterAll; calling again is harmless.
    static void RegisterAll();
    // Every sound's asset name, in the order above.
    static const std::vector<std::string>& Ids();
};
