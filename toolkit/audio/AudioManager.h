#pragma once

#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EnumRegistry.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"
#include "toolkit/audio/AudioData.h"
#include "toolkit/audio/AudioObject.h"
#include "toolkit/audio/Sounds.h"
#include "toolkit/core/Singleton.h"

namespace PellmarkTools::AudioManager {

// Plays the game's sound effects. Sounds (AudioData) are grouped into channels authored in the
// scene (channelsData); at its creation the manager makes a fixed pool of players per channel
// as child objects and the players take turns: each play uses the player used longest ago.
// Callers name a sound by a sound-enumeration value (its member name), by its ID or by its
// data, and may override volume and pitch (999, the default, means the sound's own value).
// A toolkit singleton with the default modes: reached as AudioManager::Instance(), it persists
// across scene loads and a second copy destroys its own component. One made on demand (none in
// the scenes) has no channels and a global volume of 0.
class AudioManager : public Core::DesignPatterns::Singleton<AudioManager> {
    RUBBLE_COMPONENT(AudioManager)

public:
    // One channel as authored in the scene.
    struct ChannelData {
        // The name of the channel's scene object and the prefix of its players' names.
        std::string name;
        // The pool size; clamped to 1..999.
        int maxAudioSources = 0;
        // Whether the channel's players may cut their running sound.
        bool canOverride = false;
        // The channel's sounds; the first one's channel is the channel's identity.
        std::vector<std::shared_ptr<AudioData>> audioDataList;

        static void Reflect(StructFields<ChannelData>& fields);
    };
    // One channel at run time: its identity and its players, the next one to play first.
    struct Channel {
        Channels channel = Channels::SFX_Explosion;
        std::deque<Ref<AudioObject>> audioObjects;
    };

    // The volume and pitch argument that means "the sound's own value".
    static constexpr float kDefault = AudioObject::kDefault;

    // Plays the sound whose ID is the member name of the enumeration value, on its channel.
    template <typename E>
    requires std::is_enum_v<E>
    void Play(E sound, float volume = kDefault, float pitch = kDefault) {
        if (auto data = FindByName(EnumRegistry::Name(sound), "(Play)", true))
            Play(data, volume, pitch);
    }
    // Plays the sound with that ID on its channel.
    void Play(const std::string& id, float volume = kDefault, float pitch = kDefault);
    // Plays the sound on its channel, on the player used longest ago.
    void Play(const std::shared_ptr<AudioData>& sound, float volume = kDefault,
              float pitch = kDefault);

    // Plays the sound named by the enumeration value on the given player (one the caller placed
    // where the sound comes from); no channel is involved.
    template <typename E>
    requires std::is_enum_v<E>
    void PlaySpatialized(E sound, AudioObject* player, float volume = kDefault,
                         float pitch = kDefault) {
        if (auto data = FindByName(EnumRegistry::Name(sound), "(Play Spatialized)", true))
            PlaySpatialized(data, player, volume, pitch);
    }
    // Plays the sound with that ID on the given player.
    void PlaySpatialized(const std::string& id, AudioObject* player, float volume = kDefault,
                         float pitch = kDefault);
    // Plays the sound on the given player.
    void PlaySpatialized(const std::shared_ptr<AudioData>& sound, AudioObject* player,
                         float volume = kDefault, float pitch = kDefault);

    // Pauses the first player of the sound's channel (queue order) that holds the sound.
    template <typename E>
    requires std::is_enum_v<E>
    void Pause(E sound) {
        if (auto data = FindByName(EnumRegistry::Name(sound), "(Pause)", true)) Pause(data);
    }
    void Pause(const std::string& id);
    void Pause(const std::shared_ptr<AudioData>& sound);
    // Starts that player again when it is not playing.
    template <typename E>
    requires std::is_enum_v<E>
    void Resume(E sound) {
        if (auto data = FindByName(EnumRegistry::Name(sound), "(Resume)", true)) Resume(data);
    }
    void Resume(const std::string& id);
    void Resume(const std::shared_ptr<AudioData>& sound);
    // Stops that player when it is playing (the enumeration form is named Stops).
    template <typename E>
    requires std::is_enum_v<E>
    void Stops(E sound) {
        if (auto data = FindByName(EnumRegistry::Name(sound), "(Stop)", true)) Stop(data);
    }
    void Stop(const std::string& id);
    void Stop(const std::shared_ptr<AudioData>& sound);
    // Stops every player the manager controls.
    void StopAll();

    // Sets the global volume (clamped to 0..1) and applies it to the players that are playing;
    // the others pick it up at their next play.
    void ChangeVolume(float volume);
    // Mutes or unmutes every player of the channel. Not remembered for players added later.
    void Mute(Channels pChannel, bool mute);
    // Mutes or unmutes every player. Not remembered for players added later.
    void MuteAllChannels(bool mute);
    // Registers a player (standalone, spatial) with the manager; a player registered twice is
    // kept once.
    void AddAudioObject(AudioObject* player);

    // The channels built at creation, in channelsData order.
    const std::vector<Channel>& ChannelList() const { return _channels; }
    // Every sound of every channel, in channelsData order.
    const std::vector<std::shared_ptr<AudioData>>& AllAudioData() const { return _allAudioData; }
    // Every player the manager controls: the channel pools, then the registered players.
    const std::vector<Ref<AudioObject>>& AllAudioObjects() const { return _allAudioObjects; }

    // The global volume, 0 to 1 (set in the scene).
    float globalVolume = 0.0f;
    // The channels (set in the scene).
    std::vector<ChannelData> channelsData;

protected:
    void Awake() override;

private:
    enum class HoldOperation { Pause, Resume, Stop };

    // The first sound of every channel whose ID is the name; a warning naming the operation when
    // there is none (fromEnum chooses the enumeration or the text-ID message).
    std::shared_ptr<AudioData> FindByName(const std::string& name, const char* operation,
                                          bool fromEnum) const;
    // Builds the channels and their players from channelsData.
    void BuildChannels();
    // Pauses, resumes or stops the first channel player holding the sound.
    void Hold(const std::shared_ptr<AudioData>& sound, HoldOperation operation);

    std::vector<Channel> _channels;
    std::vector<std::shared_ptr<AudioData>> _allAudioData;
    std::vector<Ref<AudioObject>> _allAudioObjects;
};

}  // namespace PellmarkTools::AudioManager
