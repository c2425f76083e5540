#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

class AudioClip;

// Writes clips as 16-bit PCM WAV files (the format AudioClip::Load reads back unchanged).
class WavWriter {
public:
    // The clip as the bytes of a WAV file: RIFF header, "fmt " chunk, "data" chunk.
    static std::vector<uint8_t> Encode(const AudioClip& clip);
    // Writes the clip to path, replacing any file there; false (and a log line naming the
    // file) when it cannot be written.
    static bool Write(const AudioClip& clip, const std::filesystem::path& path);
};
