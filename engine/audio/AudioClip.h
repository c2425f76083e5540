#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

// A sound held in memory as signed 16-bit PCM, mono or stereo (stereo interleaved left, right).
// Made from a WAV file (PCM 8 or 16 bit), an Ogg Vorbis file, or samples computed in code.
// A file that cannot be read gives an empty clip (zero length) and one log line naming the file,
// so a bad sound never stops the game. Clips are shared: sources and the asset registry hold
// them through shared pointers.
class AudioClip : public Asset {
public:
    // Loads a WAV or Ogg Vorbis file (recognised by its first bytes); the clip is named after the
    // file's stem. Never null: unreadable or malformed files give an empty clip and a log line.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    // Loads a file by its path relative to the current engine's content folder (the build's
    // content folder when no engine exists), e.g. "sounds/impact.wav".
    static std::shared_ptr<AudioClip> LoadContent(std::string_view relativePath);
    // Parses WAV data held in memory; source names the data in log lines. Never null.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string_view source);
    // Makes a mono clip from samples in [-1, 1] (values outside are clipped) at sampleRate Hz.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> mono,
                                                  int sampleRate);
    // Makes a mono clip's samples in [-1, 1].
    using SampleSource = std::function<std::vector<float>()>;
    // A mono clip of sampleFrames samples at sampleRate Hz whose samples make computes the
    // first time its sound is needed (Pcm): without an output device nothing is computed, while
    // its length, and so every play state, is known from the start. The sound is the one
    // FromSamples would give for the same samples; a source giving another count than declared
    // is cut or padded with silence to it, and logged. Null for a count or rate below 1.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleFrames, int sampleRate,
                                               SampleSource make);
    // The clip an asset name means: a path relative to the content folder, with ".wav" then
    // ".ogg" tried when the name has no extension. Null when no such file exists. This is the
    // registry's loader for clips; a loader that adds its own names falls back to it.
    static std::shared_ptr<AudioClip> LoadByName(const std::string& name);
    // The full path of a file under the content folder, as LoadContent resolves it.
    static std::filesystem::path ContentPath(std::string_view relativePath);

    // The clip's name (its asset name).
    const std::string& Name() const { return AssetName(); }
    // The duration in seconds (0 for an empty clip).
    float Length() const;
    // 1 (mono) or 2 (stereo); 0 for an empty clip.
    int Channels() const { return _channels; }
    // Samples per second per channel; 0 for an empty clip.
    int Frequency() const { return _frequency; }
    // Number of sample frames (samples per channel).
    int SampleFrames() const;
    // True when the clip holds no sound.
    bool Empty() const { return _frames == 0; }
    // The sound, interleaved by channel (a deferred clip computes it now, once).
    const std::vector<int16_t>& Pcm() const;
    // False while a deferred clip's sound has not been computed.
    bool SoundMade() const { return !_make; }
    // A number unique to this clip within the run (the audio device keys its buffers by it).
    uint64_t Serial() const { return _serial; }

    // Made through the static functions; public so that make_shared can reach it.
    AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency);

private:
    static std::shared_ptr<AudioClip> FromOgg(std::string name, const std::filesystem::path& path);
    // Computes a deferred clip's sound.
    void Make() const;

    // Mutable: a deferred clip computes its sound on the first read.
    mutable std::vector<int16_t> _pcm;
    mutable SampleSource _make;
    int _frames = 0;
    int _channels = 0;
    int _frequency = 0;
    uint64_t _serial = 0;
};
