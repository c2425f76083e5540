/*
 * Plays one sound at a time through an engine audio source that Awake finds or adds. Both Play
 * overloads end in the one without a sound argument, which picks a clip, writes the sound's
 * settings to the source and starts it. That method also keeps the base volume, from which
 * ChangeVolume later rescales the running sound. Setup hands the player to the manager, which this
 * code does from Start or on a first spatial sound.
 */
#include "toolkit/audio/AudioObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "toolkit/audio/AudioManager.h"

namespace PellmarkTools::AudioManager {

RUBBLE_REGISTER_COMPONENT(AudioObject, Component, [](TypeInfo& t) {
    t.Field("currentAudioData", &AudioObject::currentAudioData)
        .Field("canOverride", &AudioObject::canOverride)
        .Field("channel", &AudioObject::channel);
})

void AudioObject::Setup(Channels pChannel) {
    // Stored before registering, so the channel is already right when the manager receives the
    // player. Without a manager only the channel is kept.
    channel = pChannel;
    if (AudioManager* manager = AudioManager::Instance()) manager->AddAudioObject(this);
}

void AudioObject::SetOverride(bool pCanOverride) {
    canOverride = pCanOverride;
}

void AudioObject::Play(const std::shared_ptr<AudioData>& sound, float volume, float pitch) {
    // A player placed by a caller joins the manager on its first spatial sound, so muting,
    // volume changes and stop-all reach it.
    if (!currentAudioData && sound && sound->spatialBlend != 0.0f) Setup(sound->channel);
    // Assigned after the check above, which needs the old value. A null sound is stored too: Play
    // below then logs an error and returns before touching the source.
    currentAudioData = sound;
    Play(volume, pitch);
}

void AudioObject::Play(float volume, float pitch) {
    if (!currentAudioData) {
        Log::Error(
            Format("there is no AudioData attached to \"{0}\" AudioObject. Can't play audio.",
                   gameObject().Name()));
        return;
    }
    AudioSource* source = _audioSource.Get();
    if (!source) {
        Log::Error(Format("AudioObject \"{0}\" has no audio source. Can't play audio.",
                          gameObject().Name()));
        return;
    }
    const AudioData& sound = *currentAudioData;
    // A player that may not override keeps its running single-clip sound.
    if (!canOverride && source->Clip() == sound.audioClip && source->IsPlaying()) return;

    if (sound.multi) {
        // Each request that gets here asks the sound for a clip again. A mode outside these three
        // leaves the source's present clip in place.
        switch (sound.shuffleMode) {
            case ShuffleModes::Order:
                source->SetClip(currentAudioData->GetAudioClipInOrder());
                break;
            case ShuffleModes::Random:
                source->SetClip(currentAudioData->GetRandomAudioClip());
                break;
            case ShuffleModes::RandomWithoutRepetitions:
                source->SetClip(currentAudioData->GetRandomAudioClipWithoutRepetition());
                break;
            default:
                break;
        }
    } else {
        source->SetClip(sound.audioClip);
    }
    // Only a warning: the settings below are still applied and the source is still started.
    if (!source->Clip())
        Log::Warning(Format("AudioData \"{0}\" has no audio clip to play.", sound.ID()));

    AudioManager* manager = AudioManager::Instance();
    float globalVolume = manager ? manager->globalVolume : 1.0f;
    // The base volume is kept without the other two factors, so a later global change can be
    // applied afresh. With volume 999, a sound volume of 0.8, a ratio of 0.5 and a global volume
    // of 0.5, the base is 0.8 and the source gets 0.2.
    _baseVolume = volume == kDefault ? sound.volume : volume;
    source->SetVolume(sound.volumeRatio * _baseVolume * globalVolume);
    source->SetPitch(pitch == kDefault ? sound.pitch : pitch);
    source->SetPlayOnAwake(sound.playWhenCreated);
    source->SetLoop(sound.loop);
    source->SetSpatialBlend(sound.spatialBlend);
    source->Play();
}

void AudioObject::Pause() {
    if (AudioSource* source = _audioSource.Get()) source->Pause();
}

void AudioObject::Resume() {
    AudioSource* source = _audioSource.Get();
    if (source && !source->IsPlaying()) source->Play();
}

void AudioObject::Stop() {
    AudioSource* source = _audioSource.Get();
    if (source && source->IsPlaying()) source->Stop();
}

void AudioObject::ChangeVolume(float globalVolume) {
    AudioSource* source = _audioSource.Get();
    // A source that is not playing is skipped; its next Play reads the manager's global volume
    // itself.
    if (!source || !source->IsPlaying() || !currentAudioData) return;
    source->SetVolume(_baseVolume * currentAudioData->volumeRatio * globalVolume);
}

void AudioObject::Mute(bool mute) {
    if (AudioSource* source = _audioSource.Get()) source->SetMute(mute);
}

void AudioObject::Awake() {
    // An audio source already on the object is reused. Until this has run the reference is empty,
    // so Play logs an error and the other controls do nothing.
    AudioSource* source = gameObject().GetComponent<AudioSource>();
    if (!source) source = gameObject().AddComponent<AudioSource>();
    _audioSource = source;
}

void AudioObject::Start() {
    if (currentAudioData) Setup(currentAudioData->channel);
}

}  // namespace PellmarkTools::AudioManager
