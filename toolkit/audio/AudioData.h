#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/FieldTraits.h"
#include "toolkit/audio/Sounds.h"

namespace PellmarkTools::AudioManager {

// How one clip of a multi-clip sound is chosen.
enum class ShuffleModes : int32_t { Order = 0, Random = 1, RandomWithoutRepetitions = 2 };

// One sound: its clip or clips, its channel, volume, pitch and play flags. A shared data asset
// named by its ID. Scene fields name sounds either by asset name ("Throw_Light", loaded from
// content/data/audio/Throw_Light.json) or inline, as an object with a "name" and any of the
// fields below ("audioClip": "sounds/throw_light", "channel": "SFX_Throw", "volume": 0.8, ...);
// an inline sound is registered as an asset under its name.
class AudioData : public Asset {
public:
    // The folder of sound files under the content folder.
    static constexpr const char* kContentFolder = "audio/";

    // The asset's name with every blank replaced by an underscore.
    std::string ID() const;
    // The next clip of audioClips in order, wrapping around; null without clips.
    std::shared_ptr<AudioClip> GetAudioClipInOrder();
    // A uniformly random clip of audioClips; null without clips.
    std::shared_ptr<AudioClip> GetRandomAudioClip();
    // A random clip that is never the one returned last (the previous one is eligible again from
    // the pick after next). With a single clip that clip is returned every time; null without
    // clips.
    std::shared_ptr<AudioClip> GetRandomAudioClipWithoutRepetition();
    // Resets the clip choice, as when the asset is loaded: order from the first clip, every clip
    // available, no previous clip.
    void OnEnable();

    // The fields, for files and scenes.
    static void Reflect(StructFields<AudioData>& fields);
    // Builds a sound named name from a JSON object of fields (the "name" key is skipped); faults
    // go to ctx. The result has its clip choice reset.
    static std::shared_ptr<AudioData> FromJson(const std::string& name, const nlohmann::json& doc,
                                               LoadContext& ctx);

    // The sound has several clips (audioClips); otherwise the single audioClip.
    bool multi = false;
    std::shared_ptr<AudioClip> audioClip;
    ShuffleModes shuffleMode = ShuffleModes::Order;
    std::vector<std::shared_ptr<AudioClip>> audioClips;
    // The channel that plays this sound.
    Channels channel = Channels::SFX_Explosion;
    // Copied to the audio source at each play.
    bool playWhenCreated = false;
    bool loop = false;
    // Multiplies every volume of this sound.
    float volumeRatio = 1.0f;
    // The sound's own volume and pitch, used when a caller passes the default (999).
    float volume = 1.0f;
    float pitch = 1.0f;
    // 0 is flat (2D); any other value makes the sound spatial.
    float spatialBlend = 0.0f;

private:
    int _currentAudioClipIndex = 0;
    std::vector<std::shared_ptr<AudioClip>> _availableAudioClips;
    std::shared_ptr<AudioClip> _previousAudioClip;
};

}  // namespace PellmarkTools::AudioManager

// Sound references in scene fields: an asset name, an inline definition or null.
template <>
struct FieldTraits<std::shared_ptr<PellmarkTools::AudioManager::AudioData>> {
    using Data = PellmarkTools::AudioManager::AudioData;
    static void Read(std::shared_ptr<Data>& v, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const std::shared_ptr<Data>& v, nlohmann::json& out, SaveContext&);
    static void Copy(std::shared_ptr<Data>& d, const std::shared_ptr<Data>& s, CloneContext&) {
        d = s;
    }
};
