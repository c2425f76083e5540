/*
 * Owns the OpenAL device, its context and one buffer per clip in use, and drives the registered
 * sources and listeners. EnsureOpen makes a single attempt to open the output; without a context
 * the OpenAL work is skipped while source clocks still advance. Each PreRender advances the
 * clocks, resends the properties of playing sources, places the listener and then drops the
 * buffers of expired clips. Sources and listeners are held as plain pointers, so they must be
 * removed before they die, or be cut loose by the destructor.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

bool g_forceSilent = false;

// Holds the process's standard error on /dev/null while OpenAL probes its backends: without a
// sound device the sound libraries print several lines there, and one line of ours says it.
class QuietStandardError {
public:
    QuietStandardError() {
        // Text already buffered must reach the real standard error before the descriptor is
        // switched.
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        int sink = ::open("/dev/null", O_WRONLY);
        // Redirects only if the original was saved, since otherwise it could not be restored.
        if (_saved >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
    }
    ~QuietStandardError() {
        if (_saved < 0) return;
        // Sends anything buffered during the probe to the sink before the original descriptor
        // returns.
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

// Inverse-distance rolloff: full volume within 1 m, then falling as 1/distance up to 500 m.
constexpr float kReferenceDistance = 1.0f;
constexpr float kMaxDistance = 500.0f;

}  // namespace

// Each list is swapped for an empty one before it is walked, so a removal called back during the
// walk cannot disturb it. Clearing a listener's _device makes its later Detach do nothing. Close
// comes last because DeleteSource needs the context.
AudioDevice::~AudioDevice() {
    // Components may outlive the module while the engine shuts down: cut them loose first.
    for (AudioSource* s : std::exchange(_sources, {})) s->Release();
    for (AudioListener* l : std::exchange(_listeners, {})) l->_device = nullptr;
    Close();
}

AudioDevice& AudioDevice::Current() {
    return Engine::Current().Module<AudioDevice>();
}

void AudioDevice::SetForceSilent(bool silent) {
    g_forceSilent = silent;
}

bool AudioDevice::ForceSilent() {
    return g_forceSilent;
}

bool AudioDevice::HasOutput() {
    return EnsureOpen();
}

const std::string& AudioDevice::DeviceName() {
    EnsureOpen();
    return _deviceName;
}

void AudioDevice::SetVolume(float volume) {
    // Stored even while no output is open; EnsureOpen applies it to the listener once there is a
    // context.
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_alcContext) alListenerf(AL_GAIN, _volume);
}

void AudioDevice::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    for (AudioSource* s : _sources) s->ApplyState();
}

void AudioDevice::PreRender() {
    // Skipping the advance is what stops the clocks of all sources during a global pause. It comes
    // before the context check because silent sources must keep time too.
    if (!_paused) {
        double dt = ::Time::unscaledDeltaTime();
        for (AudioSource* s : _sources) s->Advance(dt);
    }
    if (!_alcContext) return;
    // Spatial sources follow their objects; the properties are cheap to resend.
    for (AudioSource* s : _sources)
        if (s->_state == AudioSource::State::Playing) s->ApplyProperties();
    UpdateListener();
    PurgeBuffers();
}

bool AudioDevice::EnsureOpen() {
    if (_openTried) return _alcContext != nullptr;
    // Set before the attempt, so a failure is remembered and not retried on each call.
    _openTried = true;
    bool headless = Engine::HasCurrent() && Engine::Current().Config().headless;
    if (g_forceSilent || headless) {
        Log::Info("Audio: no output device (headless), running silent");
        return false;
    }
    {
        // The enclosing block ends the redirection before anything is logged.
        QuietStandardError quiet;
        _alcDevice = alcOpenDevice(nullptr);
        if (_alcDevice) _alcContext = alcCreateContext(_alcDevice, nullptr);
    }
    if (!_alcContext || !alcMakeContextCurrent(_alcContext)) {
        // Also covers a device that opened but got no usable context, leaving both pointers null
        // so later calls see silence.
        Close();
        Log::Info("Audio: no output device, running silent");
        return false;
    }
    const ALCchar* name = alcGetString(_alcDevice, ALC_DEVICE_SPECIFIER);
    _deviceName = name ? name : "";
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, _volume);
    UpdateListener();
    Log::Info("Audio: output on '" + _deviceName + "'");
    return true;
}

unsigned AudioDevice::NewSource() {
    if (!_alcContext) return 0;
    // Clears any earlier error, which would otherwise be mistaken for a failure of the call below.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        if (!_voicesExhaustedLogged)
            Log::Warning("Audio: out of OpenAL sources; further sources play silently");
        _voicesExhaustedLogged = true;
        return 0;
    }
    alSourcef(id, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(id, AL_MAX_DISTANCE, kMaxDistance);
    return id;
}

void AudioDevice::DeleteSource(unsigned id) {
    if (!id || !_alcContext) return;
    ALuint name = id;
    alDeleteSources(1, &name);
}

// Buffers are keyed by serial and shared by all users of a clip. The cache holds the clip weakly,
// so it does not keep it alive and PurgeBuffers can notice its end.
unsigned AudioDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (!_alcContext || !clip || clip->Empty()) return 0;
    auto it = _buffers.find(clip->Serial());
    if (it != _buffers.end()) return it->second.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // A deferred clip computes its sound here, after the early return above, so a silent run never
    // pays for it through this path.
    const auto& pcm = clip->Pcm();
    alBufferData(id, format, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)),
                 ALsizei(clip->Frequency()));
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: OpenAL refused the sound of clip '" + clip->Name() + "'");
        if (id) alDeleteBuffers(1, &id);
        return 0;
    }
    _buffers[clip->Serial()] = Buffer{clip, id};
    return id;
}

void AudioDevice::PurgeBuffers() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            ALuint id = it->second.id;
            alDeleteBuffers(1, &id);
            // Erasing invalidates the iterator, so the walk continues from the one returned.
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioDevice::AddSource(AudioSource* source) {
    _sources.push_back(source);
}

void AudioDevice::RemoveSource(AudioSource* source) {
    std::erase(_sources, source);
}

void AudioDevice::AddListener(AudioListener* listener) {
    _listeners.push_back(listener);
}

void AudioDevice::RemoveListener(AudioListener* listener) {
    std::erase(_listeners, listener);
}

// The listener added last wins; when it is removed, the one added before it takes over again.
void AudioDevice::UpdateListener() {
    if (!_alcContext) return;
    Vector3 p = Vector3::Zero(), f = Vector3::Forward(), u = Vector3::Up();
    Transform* t = nullptr;
    if (!_listeners.empty())
        t = &_listeners.back()->transform();
    else if (Camera* camera = Camera::Main())
        t = &camera->transform();
    if (t) {
        p = t->Position();
        f = t->Forward();
        u = t->Up();
    }
    // Negating Z turns our left-handed frame (+Z forward) into OpenAL's right-handed one.
    float orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    // An object at (1, 2, 3) is placed at (1, 2, -3).
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

// Tears down in dependency order: buffers while the context exists, then the context, then the
// device. Each part is checked first, so it also works after a partial open or a second call.
void AudioDevice::Close() {
    if (_alcContext) {
        for (auto& [serial, buffer] : _buffers) {
            ALuint id = buffer.id;
            alDeleteBuffers(1, &id);
        }
        _buffers.clear();
        // The context must not be current when it is destroyed.
        if (alcGetCurrentContext() == _alcContext) alcMakeContextCurrent(nullptr);
        alcDestroyContext(_alcContext);
        _alcContext = nullptr;
    }
    if (_alcDevice) {
        alcCloseDevice(_alcDevice);
        _alcDevice = nullptr;
    }
    _deviceName.clear();
}
