#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AudioClip;

// The game's sound effects, synthesised in code (see SoundSynth) at 44.1 kHz mono, peaks at
// -1 dBFS. Each sound comes in a few variations so repeated plays do not sound the same; a
// variation's asset name is "sfx/<sound>_<n>", e.g. "sfx/explosion_0", "sfx/throw_light_1".
// Generation is deterministic (fixed seeds). After RegisterAll, Assets::Get<AudioClip>(name)
// synthesises a clip on first use and keeps it in the registry.
class SoundBank {
public:
    // Registers a named generator for every clip of Names(): Assets::Get<AudioClip> synthesises
    // a clip on its first request; other names still load from the content folder. Call once
    // at start-up; calling again is harmless.
    static void RegisterAll();
    // Every synthesised clip's asset name, grouped by sound, variations in order.
    static const std::vector<std::string>& Names();
    // The clip names of one audio-manager sound ID ("Explosion", "Furniture_Break",
    // "Small_Object_Break", "Impact", "Throw_Heavy", "Throw_Medium", "Throw_Light"), in order;
    // empty for an unknown ID.
    static std::vector<std::string> ClipsFor(std::string_view soundId);
    // The finished samples of a clip by asset name; empty (and a log line) for an unknown name.
    static std::vector<float> Synthesize(std::string_view name);
    // Sample frames of the named sound, known without making it; 0 for an unknown name.
    static int Frames(std::string_view name);
    // A new clip of the named sound (caller owns it), synthesised when its sound is first
    // needed (played on an output device, written out); null (and a log line) for an unknown
    // name.
    static std::shared_ptr<AudioClip> MakeClip(std::string_view name);

    // A boom (sub-bass sine sweep), a noise blast through a closing low-pass, debris crackle
    // and a reverberant rumble tail; 1.4 s.
    static std::vector<float> Explosion(int variation);
    // Wood giving way: crunchy low-mid noise grains, resonant wooden knocks (200-600 Hz band-
    // passes) and a few sharp cracks; 0.7 s.
    static std::vector<float> FurnitureBreak(int variation);
    // Glass or china shattering: a bright noise crack and shards ringing as inharmonic sine
    // partials between 2 and 6 kHz; 0.65 s.
    static std::vector<float> SmallBreak(int variation);
    // A low thump (an ~80 Hz sine that drops fast in pitch) under a click; 0.35 s.
    static std::vector<float> Impact(int variation);
    // A low, long whoosh of band-passed noise; about 0.64 s.
    static std::vector<float> ThrowHeavy(int variation);
    // A middle whoosh; about 0.45 s.
    static std::vector<float> ThrowMedium(int variation);
    // A high, short whoosh; about 0.3 s.
    static std::vector<float> ThrowLight(int variation);
};
