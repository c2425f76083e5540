#include "content/src/sound/SoundBank.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <map>

#include "content/src/sound/SoundSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace {

using Samples = std::vector<float>;
using Synth = SoundSynth;
using Filter = SoundSynth::FilterMode;

// The generator that picks a variation's times, pitches and seeds: one stream per sound and
// variation, so changing one sound never changes another.
SoundSynth::Noise Picker(uint32_t sound, int variation) {
    assert(variation >= 0);
    return SoundSynth::Noise(sound * 2654435761u + uint32_t(variation) * 40503u + 1u);
}

uint32_t NextSeed(SoundSynth::Noise& pick) {
    return 1u + uint32_t(pick.Unit() * 16777215.0f);
}

// Adds a layer at a set level: the layer is first scaled to a peak of 1, so the gains below
// read as the layers' relative peak levels whatever their filters did to them.
void Blend(Samples& out, Samples layer, float gain) {
    SoundSynth::Normalize(layer, 0.0f);
    SoundSynth::MixInto(out, layer, gain);
}

// The heaviness of a throw: its length and the band its whoosh sweeps through.
struct Whoosh {
    float length;
    float fromHz;
    float toHz;
    float q;
    float tremoloHz;
    uint32_t sound;
};

const Whoosh kHeavyWhoosh = {
    .length = 0.6f, .fromHz = 220.0f, .toHz = 520.0f, .q = 1.4f, .tremoloHz = 7.0f, .sound = 5};
const Whoosh kMediumWhoosh = {
    .length = 0.42f, .fromHz = 550.0f, .toHz = 1300.0f, .q = 1.3f, .tremoloHz = 11.0f, .sound = 6};
const Whoosh kLightWhoosh = {
    .length = 0.27f, .fromHz = 1400.0f, .toHz = 3400.0f, .q = 1.2f, .tremoloHz = 16.0f, .sound = 7};

// A throw's length: the variation's first pick, so the length is known without the sound.
float WhooshLength(const Whoosh& w, SoundSynth::Noise& pick) {
    return w.length * pick.Range(0.94f, 1.06f);
}

// Seconds of the finished sound of each kind, by variation (the lengths the makers below use).
constexpr float kExplosionSeconds = 1.4f;
constexpr float kFurnitureBreakSeconds = 0.7f;
constexpr float kSmallBreakSeconds = 0.65f;
constexpr float kImpactSeconds = 0.35f;
float ExplosionSeconds(int) {
    return kExplosionSeconds;
}
float FurnitureBreakSeconds(int) {
    return kFurnitureBreakSeconds;
}
float SmallBreakSeconds(int) {
    return kSmallBreakSeconds;
}
float ImpactSeconds(int) {
    return kImpactSeconds;
}
template <const Whoosh& W>
float WhooshSeconds(int variation) {
    SoundSynth::Noise pick = Picker(W.sound, variation);
    return WhooshLength(W, pick) + 0.02f;
}

Samples MakeWhoosh(const Whoosh& w, int variation) {
    SoundSynth::Noise pick = Picker(w.sound, variation);
    float length = WhooshLength(w, pick);
    float tune = pick.Range(0.93f, 1.07f);
    Samples out = Synth::Silence(length + 0.02f);

    // The swell: a smooth rise over a little more than half the throw, then a smooth fall,
    // while the band climbs (the object rushing past).
    Synth::Envelope swell;
    swell.attack = 0.55f * length;
    swell.smooth = true;
    swell.release = 0.45f * length;

    Samples body = Synth::Silence(length);
    Synth::NoiseBand band;
    band.length = length;
    band.filter = Filter::BandPass;
    band.fromHz = w.fromHz * tune;
    band.toHz = w.toHz * tune;
    band.sweep = 0.6f * length;
    band.q = w.q;
    band.stages = 2;
    band.seed = NextSeed(pick);
    band.tremoloHz = w.tremoloHz * pick.Range(0.9f, 1.1f);
    band.tremoloDepth = 0.3f;
    band.envelope = swell;
    Synth::AddNoise(body, band);
    Blend(out, std::move(body), 1.0f);

    // A thinner band above the body gives the air its hiss.
    Samples air = Synth::Silence(length);
    band.fromHz *= 2.2f;
    band.toHz *= 2.2f;
    band.q = 0.9f;
    band.stages = 1;
    band.seed = NextSeed(pick);
    band.tremoloHz = 0;
    Synth::AddNoise(air, band);
    Blend(out, std::move(air), 0.3f);

    Synth::Finish(out);
    return out;
}

// One sound of the bank: its asset-name stem, the audio manager's ID for it, how many
// variations exist and the function that makes one.
struct SoundKind {
    const char* stem;
    const char* id;
    int variations;
    Samples (*make)(int variation);
    // The finished sound's length in seconds, known without making it.
    float (*seconds)(int variation);
};

const std::vector<SoundKind>& SoundKinds() {
    static const std::vector<SoundKind> kinds = {
        {"explosion", "Explosion", 3, &SoundBank::Explosion, &ExplosionSeconds},
        {"furniture_break", "Furniture_Break", 3, &SoundBank::FurnitureBreak,
         &FurnitureBreakSeconds},
        {"small_break", "Small_Object_Break", 3, &SoundBank::SmallBreak, &SmallBreakSeconds},
        {"impact", "Impact", 3, &SoundBank::Impact, &ImpactSeconds},
        {"throw_heavy", "Throw_Heavy", 2, &SoundBank::ThrowHeavy, &WhooshSeconds<kHeavyWhoosh>},
        {"throw_medium", "Throw_Medium", 2, &SoundBank::ThrowMedium, &WhooshSeconds<kMediumWhoosh>},
        {"throw_light", "Throw_Light", 2, &SoundBank::ThrowLight, &WhooshSeconds<kLightWhoosh>},
    };
    return kinds;
}

std::string ClipName(const SoundKind& kind, int variation) {
    return std::string("sfx/") + kind.stem + "_" + std::to_string(variation);
}

// Asset name -> (sound, variation), for every clip the bank makes.
const std::map<std::string, std::pair<const SoundKind*, int>, std::less<>>& Index() {
    static const auto index = [] {
        std::map<std::string, std::pair<const SoundKind*, int>, std::less<>> map;
        for (const SoundKind& kind : SoundKinds())
            for (int v = 0; v < kind.variations; ++v) map[ClipName(kind, v)] = {&kind, v};
        return map;
    }();
    return index;
}

}  // namespace

void SoundBank::RegisterAll() {
    // One generator per clip: a clip is synthesised when first asked for, never before.
    for (const std::string& name : Names())
        Assets::SetGenerator<AudioClip>(name, [name] { return MakeClip(name); });
}

const std::vector<std::string>& SoundBank::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const SoundKind& kind : SoundKinds())
            for (int v = 0; v < kind.variations; ++v) list.push_back(ClipName(kind, v));
        return list;
    }();
    return names;
}

std::vector<std::string> SoundBank::ClipsFor(std::string_view soundId) {
    std::vector<std::string> clips;
    for (const SoundKind& kind : SoundKinds()) {
        if (soundId != kind.id) continue;
        for (int v = 0; v < kind.variations; ++v) clips.push_back(ClipName(kind, v));
    }
    return clips;
}

std::vector<float> SoundBank::Synthesize(std::string_view name) {
    auto it = Index().find(name);
    if (it == Index().end()) {
        Log::Warning("Sound bank: no synthesised sound is named '" + std::string(name) + "'");
        return {};
    }
    return it->second.first->make(it->second.second);
}

int SoundBank::Frames(std::string_view name) {
    auto it = Index().find(name);
    if (it == Index().end()) return 0;
    return SoundSynth::Frames(it->second.first->seconds(it->second.second));
}

std::shared_ptr<AudioClip> SoundBank::MakeClip(std::string_view name) {
    const int frames = Frames(name);
    if (frames == 0) {
        Log::Warning("Sound bank: no synthesised sound is named '" + std::string(name) + "'");
        return nullptr;
    }
    // Synthesised when it is first played on a device: a silent run never computes a sample.
    return AudioClip::Deferred(std::string(name), frames, SoundSynth::kSampleRate,
                               [key = std::string(name)] { return Synthesize(key); });
}

std::vector<float> SoundBank::Explosion(int variation) {
    SoundSynth::Noise pick = Picker(1, variation);
    const float length = kExplosionSeconds;
    Samples out = Synth::Silence(length);
    float boomHz = 60.0f * pick.Range(0.9f, 1.1f);

    // The boom: a sub-bass sine sinking an octave, with a shorter punch an octave above it so
    // small speakers, which cannot reproduce 30-60 Hz, still hear the hit.
    Samples boom = Synth::Silence(length);
    Synth::Tone sub;
    sub.length = 1.2f;
    sub.fromHz = boomHz;
    sub.toHz = boomHz * 0.5f;
    sub.sweep = 0.6f;
    sub.envelope = {.attack = 0.004f, .decay = 0.3f, .release = 0.3f};
    Synth::AddTone(boom, sub);
    Synth::Tone punch;
    punch.length = 0.4f;
    punch.fromHz = boomHz * 2.5f;
    punch.toHz = boomHz * 0.8f;
    punch.sweep = 0.15f;
    punch.amplitude = 0.6f;
    punch.envelope = {.attack = 0.002f, .decay = 0.07f, .release = 0.1f};
    Synth::AddTone(boom, punch);
    Blend(out, std::move(boom), 1.0f);

    // The blast: broadband noise behind a low-pass that closes from bright to dull.
    Samples blast = Synth::Silence(length);
    Synth::NoiseBand noise;
    noise.length = 0.9f;
    noise.filter = Filter::LowPass;
    noise.fromHz = pick.Range(6000.0f, 8000.0f);
    noise.toHz = pick.Range(220.0f, 300.0f);
    noise.sweep = 0.5f;
    noise.q = 0.8f;
    noise.seed = NextSeed(pick);
    noise.envelope = {.attack = 0.002f, .decay = 0.13f, .release = 0.2f};
    Synth::AddNoise(blast, noise);
    Blend(out, std::move(blast), 0.9f);

    // Debris: short crackles thinning out over the first half second.
    Samples debris = Synth::Silence(length);
    int crackles = 10 + int(pick.Unit() * 5);
    for (int i = 0; i < crackles; ++i) {
        float u = pick.Unit();
        Synth::NoiseBand crackle;
        crackle.start = 0.04f + 0.55f * u * u;
        crackle.length = 0.02f;
        crackle.amplitude = pick.Range(0.4f, 1.0f) * (1.0f - crackle.start);
        crackle.filter = Filter::BandPass;
        crackle.fromHz = pick.Range(1500.0f, 4500.0f);
        crackle.q = 2.0f;
        crackle.seed = NextSeed(pick);
        crackle.envelope = {.attack = 0.0005f, .decay = 0.004f, .release = 0.004f};
        Synth::AddNoise(debris, crackle);
    }
    Blend(out, std::move(debris), 0.25f);

    // The rumble: dark noise that swells in behind the blast and rolls away.
    Samples rumble = Synth::Silence(length);
    Synth::NoiseBand roll;
    roll.start = 0.02f;
    roll.length = length - 0.02f;
    roll.filter = Filter::LowPass;
    roll.fromHz = 240.0f;
    roll.toHz = 70.0f;
    roll.sweep = 1.2f;
    roll.q = 0.9f;
    roll.stages = 2;
    roll.seed = NextSeed(pick);
    roll.envelope = {
        .attack = 0.06f, .smooth = true, .hold = 0.08f, .decay = 0.32f, .release = 0.35f};
    Synth::AddNoise(rumble, roll);
    Blend(out, std::move(rumble), 0.55f);

    Synth::ApplyReverb(out, {.mix = 0.3f, .decay = 1.0f, .damping = 0.5f, .size = 1.2f});
    Synth::SoftClip(out, 2.0f);
    Synth::Finish(out);
    return out;
}

std::vector<float> SoundBank::FurnitureBreak(int variation) {
    SoundSynth::Noise pick = Picker(2, variation);
    const float length = kFurnitureBreakSeconds;
    Samples out = Synth::Silence(length);

    // The crunch: a dull burst at the moment of breaking, then a spray of short low-mid noise
    // grains that thins out as the pieces settle.
    Samples crunch = Synth::Silence(length);
    Synth::NoiseBand burst;
    burst.length = 0.3f;
    burst.filter = Filter::LowPass;
    burst.fromHz = 2500.0f;
    burst.toHz = 500.0f;
    burst.sweep = 0.2f;
    burst.seed = NextSeed(pick);
    burst.envelope = {.attack = 0.001f, .decay = 0.05f, .release = 0.05f};
    Synth::AddNoise(crunch, burst);
    int grains = 30 + int(pick.Unit() * 15);
    for (int i = 0; i < grains; ++i) {
        Synth::NoiseBand grain;
        grain.start = 0.5f * std::pow(pick.Unit(), 1.7f);
        grain.length = pick.Range(0.008f, 0.03f);
        grain.amplitude = pick.Range(0.3f, 1.0f) * (1.0f - grain.start / 0.6f);
        grain.filter = Filter::BandPass;
        grain.fromHz = pick.Range(350.0f, 1400.0f);
        grain.toHz = grain.fromHz * 0.8f;
        grain.q = pick.Range(1.2f, 2.5f);
        grain.seed = NextSeed(pick);
        grain.envelope = {.attack = 0.0005f, .decay = grain.length * 0.35f, .release = 0.002f};
        Synth::AddNoise(crunch, grain);
    }
    Blend(out, std::move(crunch), 0.8f);

    // Knocks: clicks into narrow band-passes ring like planks and panels struck.
    Samples knocks = Synth::Silence(length);
    int count = 3 + int(pick.Unit() * 3);
    for (int i = 0; i < count; ++i) {
        Synth::NoiseBand knock;
        knock.start = i == 0 ? 0.0f : pick.Range(0.02f, 0.35f);
        knock.length = 0.2f;
        knock.amplitude = i == 0 ? 1.0f : pick.Range(0.4f, 0.9f);
        knock.filter = Filter::BandPass;
        knock.fromHz = pick.Range(200.0f, 600.0f);
        knock.q = pick.Range(8.0f, 14.0f);
        knock.seed = NextSeed(pick);
        knock.envelope = {.attack = 0.0003f, .decay = 0.0015f, .release = 0.04f};
        Synth::AddNoise(knocks, knock);
    }
    Blend(out, std::move(knocks), 1.0f);

    // Cracks: sharp bright splits as the wood gives.
    Samples cracks = Synth::Silence(length);
    int splits = 3 + int(pick.Unit() * 2);
    for (int i = 0; i < splits; ++i) {
        Synth::NoiseBand crack;
        crack.start = i == 0 ? 0.002f : pick.Range(0.01f, 0.3f);
        crack.length = 0.04f;
        crack.amplitude = pick.Range(0.5f, 1.0f);
        crack.filter = Filter::HighPass;
        crack.fromHz = pick.Range(1500.0f, 2500.0f);
        crack.seed = NextSeed(pick);
        crack.envelope = {.attack = 0.0002f, .decay = 0.005f, .release = 0.01f};
        Synth::AddNoise(cracks, crack);
    }
    Blend(out, std::move(cracks), 0.6f);

    Synth::ApplyReverb(out, {.mix = 0.12f, .decay = 0.4f, .damping = 0.5f, .size = 0.6f});
    Synth::SoftClip(out, 1.5f);
    Synth::Finish(out);
    return out;
}

std::vector<float> SoundBank::SmallBreak(int variation) {
    SoundSynth::Noise pick = Picker(3, variation);
    const float length = kSmallBreakSeconds;
    Samples out = Synth::Silence(length);

    // The crack: a bright hiss with a short mid clack (the body of a cup or a vase).
    Samples crack = Synth::Silence(length);
    Synth::NoiseBand hiss;
    hiss.length = 0.08f;
    hiss.filter = Filter::HighPass;
    hiss.fromHz = 2500.0f;
    hiss.seed = NextSeed(pick);
    hiss.envelope = {.attack = 0.0003f, .decay = 0.012f, .release = 0.01f};
    Synth::AddNoise(crack, hiss);
    Synth::NoiseBand clack;
    clack.length = 0.05f;
    clack.amplitude = 0.5f;
    clack.filter = Filter::BandPass;
    clack.fromHz = pick.Range(1200.0f, 1700.0f);
    clack.q = 1.5f;
    clack.seed = NextSeed(pick);
    clack.envelope = {.attack = 0.0003f, .decay = 0.01f, .release = 0.01f};
    Synth::AddNoise(crack, clack);
    Blend(out, std::move(crack), 0.9f);

    // Shards: each rings as a few inharmonic partials (the ratios of a thin plate) between 2 and
    // 6 kHz, higher partials dying sooner; most shards ring at once, the rest land later.
    // Each landing also ticks.
    static constexpr float kRatios[] = {1.0f, 1.593f, 2.135f, 2.653f};
    Samples tinkles = Synth::Silence(length);
    Samples ticks = Synth::Silence(length);
    int shards = 9 + int(pick.Unit() * 5);
    for (int s = 0; s < shards; ++s) {
        float start = s < 3 ? pick.Range(0.0f, 0.02f) : 0.35f * std::pow(pick.Unit(), 1.5f);
        float level = pick.Range(0.4f, 1.0f) * (1.0f - 0.6f * start / 0.35f);
        float baseHz = pick.Range(2000.0f, 3400.0f);
        for (int k = 0; k < 4; ++k) {
            Synth::Tone partial;
            partial.start = start;
            partial.length = std::min(0.4f, length - start - 0.02f);
            partial.fromHz = baseHz * kRatios[k] * pick.Range(0.97f, 1.03f);
            if (partial.fromHz > 6000.0f) continue;
            partial.amplitude = level / std::pow(float(k + 1), 0.7f);
            partial.phase = pick.Unit();
            partial.envelope = {.attack = 0.0005f,
                                .decay = pick.Range(0.03f, 0.11f) / (1.0f + 0.5f * float(k)),
                                .release = 0.03f};
            Synth::AddTone(tinkles, partial);
        }
        Synth::NoiseBand tick;
        tick.start = start;
        tick.length = 0.015f;
        tick.amplitude = level;
        tick.filter = Filter::HighPass;
        tick.fromHz = 3000.0f;
        tick.seed = NextSeed(pick);
        tick.envelope = {.attack = 0.0002f, .decay = 0.002f, .release = 0.004f};
        Synth::AddNoise(ticks, tick);
    }
    Blend(out, std::move(tinkles), 1.0f);
    Blend(out, std::move(ticks), 0.35f);

    Synth::ApplyReverb(out, {.mix = 0.15f, .decay = 0.5f, .damping = 0.2f, .size = 0.5f});
    Synth::Finish(out);
    return out;
}

std::vector<float> SoundBank::Impact(int variation) {
    SoundSynth::Noise pick = Picker(4, variation);
    const float length = kImpactSeconds;
    Samples out = Synth::Silence(length);
    float thumpHz = 80.0f * pick.Range(0.88f, 1.12f);

    // The thump: a sine that drops fast onto its pitch, with a short dull thud of noise.
    Samples thump = Synth::Silence(length);
    Synth::Tone body;
    body.length = 0.33f;
    body.fromHz = thumpHz * 2.2f;
    body.toHz = thumpHz * 0.85f;
    body.sweep = 0.05f;
    body.envelope = {.attack = 0.001f, .decay = 0.075f, .release = 0.06f};
    Synth::AddTone(thump, body);
    Blend(out, std::move(thump), 1.0f);
    Samples thud = Synth::Silence(length);
    Synth::NoiseBand dull;
    dull.length = 0.12f;
    dull.filter = Filter::LowPass;
    dull.fromHz = 600.0f;
    dull.toHz = 150.0f;
    dull.sweep = 0.06f;
    dull.stages = 2;
    dull.seed = NextSeed(pick);
    dull.envelope = {.attack = 0.0005f, .decay = 0.025f, .release = 0.03f};
    Synth::AddNoise(thud, dull);
    Blend(out, std::move(thud), 0.5f);

    // The click: the first milliseconds of contact, bright noise and a falling chirp.
    Samples click = Synth::Silence(length);
    Synth::NoiseBand snap;
    snap.length = 0.012f;
    snap.filter = Filter::HighPass;
    snap.fromHz = pick.Range(2200.0f, 3200.0f);
    snap.seed = NextSeed(pick);
    snap.envelope = {.attack = 0.0002f, .decay = 0.0015f, .release = 0.004f};
    Synth::AddNoise(click, snap);
    Synth::Tone chirp;
    chirp.length = 0.01f;
    chirp.fromHz = 1800.0f;
    chirp.toHz = 900.0f;
    chirp.amplitude = 0.5f;
    chirp.envelope = {.attack = 0.0002f, .decay = 0.002f, .release = 0.003f};
    Synth::AddTone(click, chirp);
    Blend(out, std::move(click), 0.45f);

    Synth::SoftClip(out, 2.5f);
    Synth::Finish(out);
    return out;
}

std::vector<float> SoundBank::ThrowHeavy(int variation) {
    return MakeWhoosh(kHeavyWhoosh, variation);
}

std::vector<float> SoundBank::ThrowMedium(int variation) {
    return MakeWhoosh(kMediumWhoosh, variation);
}

std::vector<float> SoundBank::ThrowLight(int variation) {
    return MakeWhoosh(kLightWhoosh, variation);
}
