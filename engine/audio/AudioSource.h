#pragma once

#include <memory>

#include "engine/core/Component.h"

class AudioClip;
class AudioDevice;

// Plays a clip. Volume, pitch and mute reach the OpenAL source at once; a source with a spatial
// blend above 0 is placed at its object's world position each frame (3D), otherwise it plays
// flat at the listener (2D; stereo clips always play flat). The play state and position follow
// the engine's real-time clock (see AudioDevice), so they are the same with or without an
// output device. The OpenAL source is made at the first Play and freed when the component is
// destroyed. Disabling the component stops it; enabling it plays the clip when playOnAwake is set.
class AudioSource : public Component {
    RUBBLE_COMPONENT(AudioSource)

public:
    ~AudioSource() override;

    // The clip to play (shared with other users); null for none.
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // Sets the clip; a different clip stops the source first.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // The source's volume, 0 to 1.
    float Volume() const { return _volume; }
    // Sets the volume; clamped to 0..1.
    void SetVolume(float volume);
    // The playback rate (1 = normal; 2 = twice as fast and an octave higher).
    float Pitch() const { return _pitch; }
    // Sets the playback rate; clamped to 0..3 (reverse play is not supported).
    void SetPitch(float pitch);
    // True when the clip starts again at its end.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    // True when the source plays its clip as soon as it is created or enabled.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake);
    // 0 = flat (2D); any value above 0 places the sound at the object (3D).
    float SpatialBlend() const { return _spatialBlend; }
    // Sets the spatial blend; clamped to 0..1.
    void SetSpatialBlend(float blend);
    // True when the source plays silently (its clock still runs).
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    // Starts the clip from the current time, restarting it when it is already playing and
    // continuing it when paused. Does nothing without a clip, with an empty clip, or when the
    // source is not active and enabled (logged).
    void Play();
    // Holds the clip at its current time; IsPlaying turns false.
    void Pause();
    // Continues a paused clip; does nothing otherwise.
    void UnPause();
    // Stops the clip and rewinds it to the start.
    void Stop();
    // True from Play until the clip ends (never for a looping clip), Pause or Stop.
    bool IsPlaying() const { return _state == State::Playing; }
    // True while paused by Pause.
    bool IsPaused() const { return _state == State::Paused; }
    // The playback position in seconds within the clip.
    float Time() const { return float(_position); }
    // Moves the playback position (seconds, clamped to the clip's length).
    void SetTime(float seconds);
    // The OpenAL source name, 0 before the first Play or when silent (for tests and tools).
    unsigned AlSource() const { return _alSource; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioDevice;

    enum class State { Stopped, Playing, Paused };

    // Moves the clock on by dt real seconds (scaled by pitch); stops a finished clip.
    void Advance(double dt);
    // Sends volume, pitch, loop and placement to the OpenAL source when it exists.
    void ApplyProperties();
    // Attaches the clip's buffer to the OpenAL source (made now if needed); false when silent.
    bool AttachClip();
    // Makes the OpenAL source hold the current state (playing, paused or stopped).
    void ApplyState();
    // Frees the OpenAL source and forgets the device (device shut down or component destroyed).
    void Release();
    AudioDevice* Device();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0.0f;
    bool _mute = false;

    State _state = State::Stopped;
    double _position = 0.0;
    AudioDevice* _device = nullptr;
    unsigned _alSource = 0;
    uint64_t _attachedClip = 0;
};
