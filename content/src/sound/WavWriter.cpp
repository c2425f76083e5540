/*
 * Turns a clip's 16-bit samples into a WAV file in memory and, on request, on disk: Write has
 * Encode build the complete byte image, then sends it out in one go.
 */
#include "content/src/sound/WavWriter.h"

#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

// Low byte first, as RIFF numbers are little-endian; bits above the lowest 16 are dropped, so
// 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> WavWriter::Encode(const AudioClip& clip) {
    const std::vector<int16_t>& pcm = clip.Pcm();
    uint32_t channels = uint32_t(clip.Channels() > 0 ? clip.Channels() : 1);
    uint32_t rate = uint32_t(clip.Frequency() > 0 ? clip.Frequency() : 44100);
    uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size counts what follows this field: the 44 header bytes less the 8 of tag and
    // size, plus the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // integer PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: stereo at 44100 Hz gives 44100 * 2 * 2 = 176400.
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t sample : pcm) Put16(out, uint16_t(sample));
    return out;
}

bool WavWriter::Write(const AudioClip& clip, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = Encode(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Catches a failed open as well as a failed write, since both leave the stream in a failed
    // state.
    if (!file) {
        Log::Error("WAV: cannot write '" + path.string() + "'");
        return false;
    }
    return true;
}
