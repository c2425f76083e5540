/*
 * Turns one fixed table of sound definitions into asset generators, each of which assembles its
 * AudioData when the asset is requested. RegisterAll and Ids both walk that table, so a sound
 * added there gets its generator and its listed name together. Make joins a table entry with the
 * clips SoundBank lists for its ID.
 */
#include "content/src/main/MainSounds.h"

#include <memory>

#include "content/src/sound/SoundBank.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "toolkit/audio/AudioData.h"

namespace {

using PellmarkTools::AudioManager::AudioData;
using PellmarkTools::AudioManager::Channels;
using PellmarkTools::AudioManager::ShuffleModes;

// One sound: its ID, channel, own volume and pitch.
struct SoundDef {
    // Serves both as the asset name and as the key passed to SoundBank::ClipsFor.
    const char* id;
    Channels channel;
    float volume;
    float pitch;
};

// The mix: explosions loudest, breaks under them, impacts (the most frequent) softer and
// throws a whoosh under the action.
const std::vector<SoundDef>& Defs() {
    static const std::vector<SoundDef> defs = {
        {"Explosion", Channels::SFX_Explosion, 1.0f, 1.0f},
        {"Furniture_Break", Channels::SFX_FurnitureBreak, 0.85f, 1.0f},
        {"Small_Object_Break", Channels::SFX_SmallBreak, 0.75f, 1.0f},
        {"Impact", Channels::SFX_Impact, 0.6f, 1.0f},
        {"Throw_Heavy", Channels::SFX_Throw, 0.7f, 1.0f},
        {"Throw_Light", Channels::SFX_Throw, 0.6f, 1.0f},
        {"Throw_Medium", Channels::SFX_Throw, 0.65f, 1.0f},
    };
    return defs;
}

std::shared_ptr<AudioData> Make(const SoundDef& def) {
    auto data = std::make_shared<AudioData>();
    data->multi = true;
    data->shuffleMode = ShuffleModes::RandomWithoutRepetitions;
    // A clip that cannot be found is logged and skipped, so the sound is still made from the
    // remaining ones, or with an empty list.
    for (const std::string& clip : SoundBank::ClipsFor(def.id)) {
        if (auto c = Assets::Get<AudioClip>(clip))
            data->audioClips.push_back(c);
        else
            Log::Error(std::string("main scene: sound '") + def.id + "' is missing its clip '" +
                       clip + "'");
    }
    // The guard matters because front() on an empty vector is undefined.
    if (!data->audioClips.empty()) data->audioClip = data->audioClips.front();
    data->channel = def.channel;
    data->volume = def.volume;
    data->pitch = def.pitch;
    // Runs last, so it sees the clips, channel, volume and pitch already set.
    data->OnEnable();
    return data;
}

}  // namespace

void MainSounds::RegisterAll() {
    for (const SoundDef& def : Defs())
        Assets::SetGenerator<AudioData>(def.id, [def] { return Make(def); });
}

const std::vector<std::string>& MainSounds::Ids() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const SoundDef& def : Defs()) out.emplace_back(def.id);
        return out;
    }();
    return ids;
}
