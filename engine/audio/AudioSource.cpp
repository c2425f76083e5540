/*
 * Keeps a play state and a position in seconds of its own and mirrors them onto an OpenAL source
 * when there is one. The public calls change the fields first; ApplyProperties and ApplyState then
 * push them to OpenAL and return at once when no source exists. Advance moves the position and
 * decides when a clip ends, so OpenAL is never asked for that. Device registers the component with
 * the audio device on first use, and Release undoes both that and the OpenAL source.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(AudioSource, Component, [](TypeInfo& t) {
    t.Field("clip", &AudioSource::_clip)
        .Field("volume", &AudioSource::_volume)
        .Field("pitch", &AudioSource::_pitch)
        .Field("loop", &AudioSource::_loop)
        .Field("playOnAwake", &AudioSource::_playOnAwake)
        .Field("spatialBlend", &AudioSource::_spatialBlend)
        .Field("mute", &AudioSource::_mute);
})

namespace {

// A clip whose clock has reached its length within this margin has ended (the clock adds up
// float frame times, which rarely land exactly on the length).
constexpr double kEndTolerance = 1e-6;

}  // namespace

// Covers a component freed without OnDestroy, as happens when it never awoke. After an earlier
// Release _device is null and this does nothing.
AudioSource::~AudioSource() {
    Release();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
    // The old buffer must come off the OpenAL source before its clip can be freed.
    if (_alSource) {
        alSourcei(_alSource, AL_BUFFER, 0);
        // Zero means no buffer is attached, so the next AttachClip fetches one.
        _attachedClip = 0;
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyProperties();
}

void AudioSource::SetPitch(float pitch) {
    // At pitch 0 Advance adds nothing to the position.
    _pitch = std::clamp(pitch, 0.0f, 3.0f);
    ApplyProperties();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    ApplyProperties();
}

void AudioSource::SetPlayOnAwake(bool playOnAwake) {
    _playOnAwake = playOnAwake;
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    ApplyProperties();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyProperties();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio: cannot play the disabled audio source on '" + Name() + "'");
        return;
    }
    if (!_clip || _clip->Empty()) return;
    // Read before _state changes below, because the stop further down must be skipped for a paused
    // source.
    bool resume = _state == State::Paused;
    // A position at the end would finish on the next Advance, so it starts over. A time set while
    // stopped is kept.
    if (_state == State::Playing || _position >= _clip->Length()) _position = 0.0;
    _state = State::Playing;
    AudioDevice* device = Device();
    // The state is already Playing here, so the clock runs even when the device cannot open.
    if (!device->EnsureOpen()) return;
    if (!_alSource) _alSource = device->NewSource();
    if (!_alSource || !AttachClip()) return;
    ApplyProperties();
    // A stopped OpenAL source starts over at the clock's position; a paused one continues.
    if (!resume) alSourceStop(_alSource);
    ApplyState();
}

void AudioSource::Pause() {
    if (_state != State::Playing) return;
    _state = State::Paused;
    ApplyState();
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    ApplyState();
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _position = 0.0;
    ApplyState();
}

void AudioSource::SetTime(float seconds) {
    double length = _clip ? _clip->Length() : 0.0;
    // Without a clip the length is 0, so the position becomes 0.
    _position = std::clamp(double(seconds), 0.0, length);
    // While stopped the position is just stored; ApplyState sends it when the source starts.
    if (_alSource && _state != State::Stopped)
        alSourcef(_alSource, AL_SEC_OFFSET, float(_position));
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Release();
}

// With a 2 s clip at 1.9, pitch 1.5 and dt 0.1, the position reaches 2.05: a looping clip goes on
// at 0.05, another one stops and rewinds.
void AudioSource::Advance(double dt) {
    if (_state != State::Playing || !_clip) return;
    _position += dt * _pitch;
    double length = _clip->Length();
    if (_position + kEndTolerance < length) return;
    if (_loop && length > 0.0) {
        _position = std::fmod(_position, length);
        // A position a hair below the length passes the end test yet survives fmod unchanged; it
        // would count as the end again on the next call.
        if (_position + kEndTolerance >= length) _position = 0.0;
        return;
    }
    Stop();
}

void AudioSource::ApplyProperties() {
    if (!_alSource) return;
    alSourcef(_alSource, AL_GAIN, _mute ? 0.0f : _volume);
    alSourcef(_alSource, AL_PITCH, _pitch);
    alSourcei(_alSource, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    bool spatial = _spatialBlend > 0.0f && _clip && _clip->Channels() == 1;
    if (spatial) {
        // OpenAL's frame is right-handed with -Z forward; ours is left-handed with +Z forward.
        Vector3 p = transform().Position();
        alSourcei(_alSource, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(_alSource, AL_POSITION, p.x, p.y, -p.z);
    } else {
        // A relative position of zero keeps the sound at the listener wherever that moves.
        alSourcei(_alSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(_alSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

bool AudioSource::AttachClip() {
    if (!_alSource || !_clip) return false;
    // Returning early matters for a paused source: the stop below would lose the place it should
    // continue from.
    if (_attachedClip == _clip->Serial()) return true;
    unsigned buffer = _device->BufferFor(_clip);
    if (!buffer) return false;
    // OpenAL refuses a new buffer on a source that is playing or paused.
    alSourceStop(_alSource);
    alSourcei(_alSource, AL_BUFFER, ALint(buffer));
    _attachedClip = _clip->Serial();
    return true;
}

// Compares the wanted state with what OpenAL reports, so repeating the call changes nothing.
void AudioSource::ApplyState() {
    if (!_alSource) return;
    ALint now = AL_INITIAL;
    alGetSourcei(_alSource, AL_SOURCE_STATE, &now);
    switch (_state) {
        case State::Playing:
            // A pause of the whole device holds the OpenAL source while _state stays Playing; a
            // call after the device resumes finds AL_PAUSED and continues it.
            if (_device->Paused()) {
                if (now == AL_PLAYING) alSourcePause(_alSource);
            } else if (now == AL_PAUSED) {
                alSourcePlay(_alSource);
            } else if (now != AL_PLAYING) {
                // Starting an initial or stopped source begins at 0 unless an offset is set first.
                alSourcef(_alSource, AL_SEC_OFFSET, float(_position));
                alSourcePlay(_alSource);
            }
            break;
        case State::Paused:
            if (now == AL_PLAYING) alSourcePause(_alSource);
            break;
        case State::Stopped:
            if (now == AL_PLAYING || now == AL_PAUSED) alSourceStop(_alSource);
            break;
    }
}

void AudioSource::Release() {
    if (!_device) return;
    if (_alSource) {
        alSourceStop(_alSource);
        alSourcei(_alSource, AL_BUFFER, 0);
        _device->DeleteSource(_alSource);
        _alSource = 0;
        _attachedClip = 0;
    }
    AudioDevice* device = _device;
    // Cleared before RemoveSource, so a nested Release would return at once.
    _device = nullptr;
    device->RemoveSource(this);
}

AudioDevice* AudioSource::Device() {
    if (!_device) {
        _device = &AudioDevice::Current();
        _device->AddSource(this);
    }
    return _device;
}
