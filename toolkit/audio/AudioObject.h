#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/audio/AudioData.h"
#include "toolkit/audio/Sounds.h"

namespace PellmarkTools::AudioManager {

// One sound player: a component with its own engine audio source (added with it when its object
// has none). The audio manager makes a fixed pool of them per channel; a standalone player set
// up in a scene with a currentAudioData joins the manager when its scene starts, and a player
// that first plays a spatial sound joins it then. Volume and pitch arguments default to 999,
// which means the sound's own value.
class AudioObject : public Component {
    RUBBLE_COMPONENT(AudioObject)

public:
    // The volume and pitch argument that means "the sound's own value".
    static constexpr float kDefault = 999.0f;

    // Sets the channel and registers the player with the audio manager.
    void Setup(Channels pChannel);
    // Sets whether a new request may cut this player's running sound.
    void SetOverride(bool pCanOverride);
    // Makes the sound this player's current sound and plays it.
    void Play(const std::shared_ptr<AudioData>& sound, float volume = kDefault,
              float pitch = kDefault);
    // Plays the current sound again.
    void Play(float volume = kDefault, float pitch = kDefault);
    // Pauses the source.
    void Pause();
    // Starts the source when it is not playing (a paused sound continues).
    void Resume();
    // Stops the source when it is playing.
    void Stop();
    // Applies a new global volume to the running sound (only while playing).
    void ChangeVolume(float globalVolume);
    // Sets the source's mute flag.
    void Mute(bool mute);
    // The engine audio source of this player (null if it was removed).
    AudioSource* Source() const { return _audioSource.Get(); }
    // The volume last asked for, before the sound's volumeRatio and the global volume.
    float BaseVolume() const { return _baseVolume; }

    // The sound this player plays (may be set in a scene for a standalone player).
    std::shared_ptr<AudioData> currentAudioData;
    // When false, a request for the same single-clip sound does not cut it while it plays.
    bool canOverride = false;
    // The channel the player belongs to.
    Channels channel = Channels::SFX_Explosion;

protected:
    void Awake() override;
    void Start() override;

private:
    Ref<AudioSource> _audioSource;
    float _baseVolume = 0.0f;
};

}  // namespace PellmarkTools::AudioManager
