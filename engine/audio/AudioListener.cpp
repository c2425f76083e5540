/*
 * Registers the component with the audio device while it is enabled, and forwards the static
 * volume and pause calls to the current device. A non-null _device means registered, which keeps
 * enabling from adding it twice.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(AudioListener, Component, [](TypeInfo&) {})

AudioListener::~AudioListener() {
    Detach();
}

float AudioListener::Volume() {
    return AudioDevice::Current().Volume();
}

void AudioListener::SetVolume(float volume) {
    AudioDevice::Current().SetVolume(volume);
}

bool AudioListener::Paused() {
    return AudioDevice::Current().Paused();
}

void AudioListener::SetPaused(bool paused) {
    AudioDevice::Current().SetPaused(paused);
}

void AudioListener::OnEnable() {
    if (_device) return;
    _device = &AudioDevice::Current();
    _device->AddListener(this);
}

void AudioListener::OnDisable() {
    Detach();
}

void AudioListener::Detach() {
    // Null when never enabled, already detached, or cut loose by the device's destructor, so
    // disabling and then destroying removes it once.
    if (!_device) return;
    AudioDevice* device = _device;
    _device = nullptr;
    device->RemoveListener(this);
}
