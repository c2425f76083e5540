#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Vector3.h"

class AudioClip;
// OpenAL Soft's device and context (opaque here; AL/alc.h names them ALCdevice, ALCcontext).
struct ALCdevice_struct;
struct ALCcontext_struct;
class AudioListener;
class AudioSource;

// The engine's sound output over OpenAL: one per engine, made on first use through
// AudioDevice::Current(). It opens the default output device the first time a sound needs it;
// in a headless engine, with the process-wide silent switch on, or when no device opens, it
// logs one information line and runs silent. Sources keep their play state either way, because
// their playback position follows the engine's real-time clock (unscaled delta time) rather
// than the mixer: a non-looping source reports playing until its clip's length has passed.
// Each frame (before drawing) it advances the sources, moves spatial sources to their objects
// and the listener to the active AudioListener (or the main camera), and frees the buffers of clips
// no longer used.
class AudioDevice : public EngineModule {
public:
    AudioDevice() = default;
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The current engine's device, created on first use (owned by the engine).
    static AudioDevice& Current();
    // When on, devices opened from now on run silent (headless runs, tests); process-wide.
    static void SetForceSilent(bool silent);
    // True when the process-wide silent switch is on.
    static bool ForceSilent();

    // True when a real output device is open; opens it first if no attempt was made yet.
    bool HasOutput();
    // The OpenAL name of the open device; empty when silent.
    const std::string& DeviceName();
    // The volume of the whole game, 0 to 1 (the listener's gain).
    float Volume() const { return _volume; }
    // Sets the volume of the whole game; clamped to 0..1.
    void SetVolume(float volume);
    // True while every source is held paused (their clocks stop too).
    bool Paused() const { return _paused; }
    // Pauses or resumes every source at once; their own play, pause and stop still work.
    void SetPaused(bool paused);

    // Advances the sources by the frame's unscaled delta time and moves the listener.
    void PreRender() override;
    // Runs after other modules' pre-render work (camera rigs, layout) so poses are final.
    int Order() const override { return 100; }

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };

    // Opens the output device once; true when it is open.
    bool EnsureOpen();
    // A new OpenAL source, or 0 when silent or out of voices (logged once).
    unsigned NewSource();
    // Deletes an OpenAL source made by NewSource (0 is ignored).
    void DeleteSource(unsigned id);
    // The OpenAL buffer holding the clip's sound (made on first use), or 0 when silent or empty.
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    // Deletes the buffers of clips that no longer exist.
    void PurgeBuffers();
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    // Places the OpenAL listener at the active listener's pose, else the main camera's, else at
    // the origin facing +Z.
    void UpdateListener();
    void Close();

    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    std::unordered_map<uint64_t, Buffer> _buffers;
    std::string _deviceName;
    ALCdevice_struct* _alcDevice = nullptr;
    ALCcontext_struct* _alcContext = nullptr;
    float _volume = 1.0f;
    bool _paused = false;
    bool _openTried = false;
    bool _voicesExhaustedLogged = false;
};
