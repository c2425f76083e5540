/*
 * Turns WAV bytes, Ogg Vorbis files and computed samples into clips of interleaved 16-bit PCM.
 * Load looks at the first four bytes, then hands the path to FromOgg or the whole content to
 * FromWav; input they reject is logged and becomes an empty clip. FromSamples and Deferred share
 * ToPcm, so computing early or late gives the same sound. A deferred clip keeps its source in
 * _make until the first Pcm call, while its declared frame count already answers length queries.
 * The constructor gives each clip a serial from one shared counter.
 */
#include "engine/audio/AudioClip.h"

// The library's header otherwise defines unused static callback tables in every includer.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Atomic, so clips constructed on different threads still get distinct serials. The first clip
// gets 1.
std::atomic<uint64_t> g_nextSerial{1};

// Assembles the bytes one by one, so neither the host's byte order nor the alignment of p matters.
// Each byte is widened before its shift because p[3] << 24 could overflow a signed int. Bytes 44
// AC 00 00 (hex) give 44100.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

void LogBad(std::string_view source, std::string_view fault) {
    Log::Error("Audio: cannot load '" + std::string(source) + "': " + std::string(fault));
}

// Zero channels make the constructor set the frame count to 0, which is what Empty tests.
std::shared_ptr<AudioClip> EmptyClip(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{}, 0, 0);
}

// Scene files name clips; the registry loads the ones nobody registered from the content folder.
[[maybe_unused]] const bool g_loaderInstalled = [] {
    // Installed as a side effect of initializing the flag. The lambda exists to convert
    // LoadByName's clip pointer to the Asset pointer declared as its return type.
    Assets::SetLoader<AudioClip>([](const std::string& name) -> std::shared_ptr<Asset> {
        return AudioClip::LoadByName(name);
    });
    return true;
}();

}  // namespace

// Candidates are tried in order and the first regular file wins. "impact" tries impact.wav, then
// impact.ogg; "impact.wav" tries that exact file first, then impact.wav.wav and impact.wav.ogg, so
// a name that merely contains a dot still gets its suffix.
std::shared_ptr<AudioClip> AudioClip::LoadByName(const std::string& name) {
    std::filesystem::path base = ContentPath(name);
    std::vector<std::filesystem::path> candidates;
    if (std::filesystem::path(name).has_extension()) candidates.push_back(base);
    candidates.push_back(base.string() + ".wav");
    candidates.push_back(base.string() + ".ogg");
    // With an error code, a path that cannot be queried counts as absent instead of throwing.
    std::error_code ec;
    for (const auto& c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return Load(c);
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::string name = path.stem().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogBad(path.string(), "the file cannot be opened");
        return EmptyClip(std::move(name));
    }
    char magic[4] = {};
    in.read(magic, 4);
    // A file shorter than four bytes fails this test and goes on to FromWav, which rejects
    // anything under 12 bytes.
    if (in.gcount() == 4 && std::memcmp(magic, "OggS", 4) == 0) {
        // FromOgg opens the file again by its path, so this handle is no longer needed.
        in.close();
        return FromOgg(std::move(name), path);
    }
    in.seekg(0);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return FromWav(std::move(name), bytes, path.string());
}

std::shared_ptr<AudioClip> AudioClip::LoadContent(std::string_view relativePath) {
    return Load(ContentPath(relativePath));
}

// Works in two passes: the chunk walk only records the format fields and where the sound lies,
// then every field is checked before a sample is decoded. The decoding loop relies on those checks
// for its divisor and its bounds.
std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string_view source) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        LogBad(source, "not a WAV or Ogg Vorbis file");
        return EmptyClip(std::move(name));
    }
    int channels = 0, rate = 0, bits = 0, blockAlign = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // The RIFF tag, the size and the WAVE tag take the first 12 bytes; chunks follow.
    size_t pos = 12;
    // Chunks are walked by their declared sizes; a size running past the end is clamped, which
    // only matters for the data chunk (writers that stream leave its size unset).
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        size_t size = ReadU32(chunk + 4);
        size_t bodyStart = pos + 8;
        // Cannot wrap below zero, because the loop condition guarantees that the 8-byte chunk
        // header fits.
        size_t available = bytes.size() - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the declared size and the bytes really present must cover the 16 bytes of
            // fields read below.
            if (size < 16 || available < 16) {
                LogBad(source, "the format chunk is too short");
                return EmptyClip(std::move(name));
            }
            const uint8_t* f = chunk + 8;
            uint16_t tag = ReadU16(f);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its GUID.
            if (tag == 0xFFFE && size >= 40 && available >= 40) tag = ReadU16(f + 24);
            if (tag != 1) {
                LogBad(source,
                       "only PCM WAV files are supported (format " + std::to_string(tag) + ")");
                return EmptyClip(std::move(name));
            }
            channels = ReadU16(f + 2);
            // A rate too large for int turns negative here and is then refused by the range check
            // below.
            rate = int(ReadU32(f + 4));
            blockAlign = ReadU16(f + 12);
            bits = ReadU16(f + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available);
            if (size > available)
                Log::Warning("Audio: '" + std::string(source) + "' is truncated; " +
                             std::to_string(available) + " of " + std::to_string(size) +
                             " sound bytes kept");
            // A data chunk found before the format chunk is remembered and the walk goes on, since
            // decoding needs both.
            if (haveFormat) break;
        }
        // A chunk reaching past the end has no successor to look for.
        if (size > available) break;
        // Chunks are padded to an even length, and the pad byte is not counted in the size. A
        // 5-byte body starting at 20 puts the next chunk at 26.
        pos = bodyStart + size + (size & 1);
    }
    if (!haveFormat) {
        LogBad(source, "no format chunk");
        return EmptyClip(std::move(name));
    }
    if (!data) {
        LogBad(source, "no data chunk");
        return EmptyClip(std::move(name));
    }
    if (channels != 1 && channels != 2) {
        LogBad(source, std::to_string(channels) + " channels (only mono and stereo are supported)");
        return EmptyClip(std::move(name));
    }
    if (bits != 8 && bits != 16) {
        LogBad(source, std::to_string(bits) + "-bit samples (only 8 and 16 are supported)");
        return EmptyClip(std::move(name));
    }
    if (rate < 1000 || rate > 384000) {
        LogBad(source, "sample rate " + std::to_string(rate) + " Hz is out of range");
        return EmptyClip(std::move(name));
    }
    // Stereo 16-bit gives 2 * 16 / 8 = 4 bytes. The loop below assumes samples packed this
    // tightly, so any other declared block size is refused.
    int frameBytes = channels * bits / 8;
    if (blockAlign != frameBytes) {
        LogBad(source, "block size " + std::to_string(blockAlign) + " does not match " +
                           std::to_string(channels) + " channels of " + std::to_string(bits) +
                           " bits");
        return EmptyClip(std::move(name));
    }
    // Rounds down, which drops an incomplete last frame: 10 bytes of 4-byte frames give 2 frames
    // and 4 stereo samples.
    size_t frames = dataSize / size_t(frameBytes);
    std::vector<int16_t> pcm(frames * size_t(channels));
    // Scaling 8-bit samples by 256 stays within 16 bits: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    for (size_t i = 0; i < pcm.size(); ++i) {
        // 8-bit WAV samples are unsigned around 128; 16-bit ones are signed little-endian.
        if (bits == 8)
            pcm[i] = int16_t((int(data[i]) - 128) * 256);
        else
            pcm[i] = int16_t(ReadU16(data + 2 * i));
    }
    if (pcm.empty()) {
        LogBad(source, "the data chunk holds no samples");
        return EmptyClip(std::move(name));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, rate);
}

namespace {

// Scales by 32767 on both sides, so 1 gives 32767, -1 gives -32767 and 0.5 rounds to 16384.
// Infinities clamp to full scale.
std::vector<int16_t> ToPcm(const std::vector<float>& mono) {
    std::vector<int16_t> pcm(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        // NaN has to be caught before the clamp, whose comparisons would let it through to the
        // rounding.
        float s = mono[i];
        // NaN maps to silence rather than to an arbitrary integer.
        if (!(s == s)) s = 0;
        pcm[i] = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    }
    return pcm;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> mono,
                                                  int sampleRate) {
    assert(sampleRate > 0 && "FromSamples needs a positive sample rate");
    std::vector<int16_t> pcm = ToPcm(mono);
    // With no samples, channels and rate drop to 0 so that the result matches every other empty
    // clip.
    int channels = pcm.empty() ? 0 : 1;
    int rate = pcm.empty() ? 0 : sampleRate;
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, rate);
}

// Bad arguments give null here, unlike the loaders, which fall back to an empty clip.
std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int sampleFrames, int sampleRate,
                                               SampleSource make) {
    if (sampleFrames < 1 || sampleRate < 1 || !make) {
        Log::Error("Audio: the deferred clip '" + name + "' needs a length, a rate and a source");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{}, 1, sampleRate);
    // The constructor derived 0 frames from the empty sample vector. The declared count must
    // replace it, or the clip would report itself as empty and of no length.
    clip->_frames = sampleFrames;
    clip->_make = std::move(make);
    return clip;
}

const std::vector<int16_t>& AudioClip::Pcm() const {
    if (_make) Make();
    return _pcm;
}

void AudioClip::Make() const {
    // The source is moved out before it runs, so it is used once and whatever it captured is freed
    // when this function returns.
    SampleSource make = std::move(_make);
    // A moved-from std::function has an unspecified state; clearing it is what makes SoundMade
    // report true and stops Pcm from calling Make again.
    _make = nullptr;
    _pcm = ToPcm(make());
    // Keeps the frame count given out earlier true: with 100 declared, 80 samples gain 20 zeros
    // and 120 lose their last 20.
    if (_pcm.size() != size_t(_frames)) {
        Log::Error("Audio: the clip '" + Name() + "' made " + std::to_string(_pcm.size()) +
                   " samples where " + std::to_string(_frames) + " were declared; kept " +
                   std::to_string(_frames));
        _pcm.resize(size_t(_frames), 0);
    }
}

std::filesystem::path AudioClip::ContentPath(std::string_view relativePath) {
    if (Engine::HasCurrent()) return Engine::Current().ContentPath(relativePath);
    return std::filesystem::path(RUBBLE_CONTENT_DIR) / std::filesystem::path(relativePath);
}

float AudioClip::Length() const {
    // Also avoids dividing by the zero frequency of an empty clip. Otherwise 22050 frames at 44100
    // Hz give 0.5 seconds.
    if (Empty()) return 0;
    return float(double(SampleFrames()) / double(_frequency));
}

int AudioClip::SampleFrames() const {
    return _frames;
}

// The frame count is read from the _pcm member, not from the moved-from parameter, so _pcm must
// stay declared before _frames in the class. Eight stereo samples make 4 frames; zero channels
// skip the division.
AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency)
    : _pcm(std::move(pcm)),
      _frames(channels == 0 ? 0 : int(_pcm.size() / size_t(channels))),
      _channels(channels),
      _frequency(frequency),
      _serial(g_nextSerial.fetch_add(1)) {
    SetAssetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string name, const std::filesystem::path& path) {
    OggVorbis_File vf;
    // After a successful open, every way out must call ov_clear, which also closes the file.
    if (ov_fopen(path.string().c_str(), &vf) != 0) {
        LogBad(path.string(), "not a readable Ogg Vorbis stream");
        return EmptyClip(std::move(name));
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0) {
        LogBad(path.string(), "only mono and stereo Ogg Vorbis streams are supported");
        ov_clear(&vf);
        return EmptyClip(std::move(name));
    }
    int channels = info->channels;
    int rate = int(info->rate);
    std::vector<int16_t> pcm;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    // Only saves reallocations; the loop below grows the vector by what is really decoded. The
    // total counts frames, hence the factor for channels.
    if (total > 0) pcm.reserve(size_t(total) * size_t(channels));
    char buffer[8192];
    int section = 0;
    bool damaged = false;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. The result is a byte count, often less
        // than the buffer: 4096 bytes are 2048 samples, or 1024 stereo frames.
        long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        // A hole is a gap in the data that decoding can continue past, while other negative
        // results end the loop with the sound read so far.
        if (got == OV_HOLE) {
            damaged = true;
            continue;
        }
        if (got < 0) {
            damaged = true;
            break;
        }
        // A chained stream may change its layout mid-file; keep only the first layout's sound.
        vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != channels) {
            damaged = true;
            break;
        }
        size_t samples = size_t(got) / 2;
        size_t at = pcm.size();
        pcm.resize(at + samples);
        std::memcpy(pcm.data() + at, buffer, samples * 2);
    }
    ov_clear(&vf);
    // Keeps whole frames only, so 7 stereo samples would become 6.
    pcm.resize(pcm.size() - pcm.size() % size_t(channels));
    if (pcm.empty()) {
        LogBad(path.string(), "the Ogg Vorbis stream holds no sound");
        return EmptyClip(std::move(name));
    }
    if (damaged)
        Log::Warning("Audio: '" + path.string() + "' is damaged; the readable sound was kept");
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, rate);
}
