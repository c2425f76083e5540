/*
 * Checks how audio clips are made from WAV and Ogg Vorbis data, from float samples and from
 * deferred makers. The helpers build sound files in memory, WAV byte by byte with faults on
 * request and Ogg through libvorbis, and TempDir puts them on disk for the tests that load by path
 * or asset name. Tests then compare the 16-bit samples, rate, channels and length with values
 * known beforehand. Captured logs show whether a problem was reported, how severely and under
 * which file name.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. The casts drop
// any higher bits.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Low half first, which keeps all four bytes little-endian: 0x12345678 becomes 78 56 34 12.
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Copies exactly four characters, so shorter names carry their padding space, as in "fmt ".
void PutTag(Bytes& b, const char* tag) {
    // Byte by byte: GCC 12 for arm64 misreads a range insert into the empty vector as an
    // overflow (-Wstringop-overflow).
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// The defaults describe a valid file, 16-bit mono PCM at 8000 Hz, so a test names only the fields
// it changes.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    // Added to the correct block size, so any nonzero value makes the header contradict itself.
    int blockAlignDelta = 0;
    bool withFormat = true;
    bool withData = true;
    bool junkChunkFirst = false;
    uint32_t dataSizeDelta = 0;  // declared data size beyond the bytes written
};

// A WAV file in memory holding the given raw sample bytes.
Bytes MakeWav(const WavSpec& s, const Bytes& samples) {
    Bytes b;
    PutTag(b, "RIFF");
    // Holds the place of the RIFF size, which is known only once all chunks are written.
    Put32(b, 0);
    PutTag(b, "WAVE");
    if (s.junkChunkFirst) {
        PutTag(b, "LIST");
        // RIFF chunks start at even offsets. A reader that skips only the 3 declared bytes would
        // look for the next chunk one byte too early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size plus its pad byte
    }
    if (s.withFormat) {
        PutTag(b, "fmt ");
        Put32(b, 16);
        Put16(b, s.format);
        Put16(b, s.channels);
        Put32(b, s.rate);
        // Bytes per second, then bytes per frame: the defaults give 8000 * 1 * 16 / 8 = 16000 and
        // 1 * 16 / 8 = 2.
        Put32(b, s.rate * s.channels * s.bits / 8);
        Put16(b, uint16_t(s.channels * s.bits / 8 + s.blockAlignDelta));
        Put16(b, s.bits);
    }
    if (s.withData) {
        PutTag(b, "data");
        // The sum is unsigned 32-bit, so a large delta can declare almost 4 GB while few or no
        // bytes follow.
        Put32(b, uint32_t(samples.size()) + s.dataSizeDelta);
        b.insert(b.end(), samples.begin(), samples.end());
    }
    // The RIFF size leaves out the tag and the size field itself, 8 bytes together, and is written
    // little-endian over the zeros at offsets 4 to 7.
    uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
}

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // The process id keeps tests running in parallel processes apart. The name comes from the
        // running test, so this works only inside one, and two objects in the same test would
        // share a folder.
        path_ = fs::temp_directory_path() /
                ("rubble_audio_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path Write(const std::string& name, const Bytes& bytes) const {
        fs::path p = path_ / name;
        fs::create_directories(p.parent_path());
        // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
        // statement, so the file is complete when its path is returned.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Encodes mono float samples as an Ogg Vorbis file.
Bytes EncodeOgg(const std::vector<float>& samples, int rate) {
    Bytes out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // One channel at variable bitrate, where 0.6 is the quality on libvorbis's scale up to 1. It
    // returns 0 on success.
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, 1, rate, 0.6f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The number identifies the logical stream within the Ogg file; with a single stream any value
    // does.
    ogg_stream_init(&os, 7);
    ogg_page og;
    auto writePage = [&] {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comments, codebooks;
    // A Vorbis stream must open with these three packets, in this order. They are flushed right
    // after, so that audio data starts on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og)) writePage();
    // The library lends a buffer per channel, here with room for the whole signal. The samples go
    // into channel 0, and the next call says how many were written.
    float** buffer = vorbis_analysis_buffer(&vd, int(samples.size()));
    std::copy(samples.begin(), samples.end(), buffer[0]);
    vorbis_analysis_wrote(&vd, int(samples.size()));
    // A count of zero marks the end of the input, which lets the encoder finish its last blocks
    // and flag the final packet.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        // No packet is requested here because the bitrate manager takes the block and hands
        // finished packets out in the loop below.
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            while (ogg_stream_pageout(&os, &og)) writePage();
        }
    }
    while (ogg_stream_flush(&os, &og)) writePage();
    // Released in reverse order of dependence: the block and the encoder state refer to the info
    // structure, so that one goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace

TEST(AudioClipTest, ReadsPcmWavLayouts) {
    struct Case {
        const char* label;
        WavSpec spec;
        Bytes samples;
        int channels;
        std::vector<int16_t> pcm;
    };
    // 8-bit WAV samples are unsigned around 128 and become (v - 128) * 256: 0xFF gives 127 * 256 =
    // 32512, 0x00 gives -32768 and 0xC0 gives 16384. 16-bit samples are kept as they are, low byte
    // first.
    const Case cases[] = {
        {"8-bit mono", {.bits = 8}, {0x80, 0xFF, 0x00, 0xC0}, 1, {0, 32512, -32768, 16384}},
        {"16-bit mono", {}, {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80}, 1, {1, 32767, -32768}},
        {"16-bit stereo, extra chunk first",
         {.channels = 2, .junkChunkFirst = true},
         {0x10, 0x00, 0xF0, 0xFF, 0x20, 0x00, 0xE0, 0xFF},
         2,
         {16, -16, 32, -32}},
        {"8-bit stereo", {.channels = 2, .bits = 8}, {0x81, 0x7F}, 2, {256, -256}},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto clip = AudioClip::FromWav("w", MakeWav(c.spec, c.samples), c.label);
        ASSERT_FALSE(clip->Empty());
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), 8000);
        EXPECT_EQ(clip->Pcm(), c.pcm);
        // Pcm holds the channels interleaved, so a frame takes one value per channel: four stereo
        // values are 2 frames.
        EXPECT_EQ(clip->SampleFrames(), int(c.pcm.size()) / c.channels);
        EXPECT_FLOAT_EQ(clip->Length(), float(c.pcm.size() / c.channels) / 8000.0f);
    }
    // The extra LIST chunk must be skipped without a message too.
    EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0);

    // From a file: named after the file's stem, and a second of sound lasts a second.
    TempDir dir;
    // 16000 bytes are 8000 samples of two bytes, one second at the default rate.
    Bytes second(16000, 0);
    fs::path path = dir.Write("blip.wav", MakeWav({}, second));
    auto clip = AudioClip::Load(path);
    EXPECT_EQ(clip->Name(), "blip");
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
}

TEST(AudioClipTest, MalformedFilesGiveEmptyClipsAndNameTheFile) {
    const Bytes two = {0, 0, 0, 0};
    struct Case {
        const char* file;
        Bytes bytes;
    };
    // Without data the file ends with its 16-byte format chunk. Taking off 6 bytes leaves 10
    // behind a size field that still promises 16.
    Bytes fmtCut = MakeWav({.withData = false}, {});
    fmtCut.erase(fmtCut.end() - 6, fmtCut.end());
    // The cases range from no header at all to a single wrong field in an otherwise valid file.
    // huge_size.wav declares nearly 4 GB and holds no samples, and fake.ogg has only the right
    // first four bytes.
    const Case cases[] = {
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
        {"short.wav", {'R', 'I', 'F', 'F'}},
        {"empty.wav", {}},
        {"cut_format.wav", fmtCut},
        {"no_format.wav", MakeWav({.withFormat = false}, two)},
        {"no_data.wav", MakeWav({.withData = false}, {})},
        {"float.wav", MakeWav({.format = 3, .bits = 32}, two)},
        {"24bit.wav", MakeWav({.bits = 24}, {0, 0, 0})},
        {"three_channels.wav", MakeWav({.channels = 3}, Bytes(6, 0))},
        {"zero_rate.wav", MakeWav({.rate = 0}, two)},
        {"bad_block.wav", MakeWav({.blockAlignDelta = 3}, two)},
        {"no_samples.wav", MakeWav({}, {})},
        {"huge_size.wav", MakeWav({.dataSizeDelta = 0xFFFFFF00u}, {})},
        {"fake.ogg", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path path = dir.Write(c.file, c.bytes);
        // A new capture for each file, so the count below means exactly one error for that file.
        LogCapture log;
        auto clip = AudioClip::Load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->Empty());
        EXPECT_EQ(clip->Length(), 0.0f);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(path.string()));
    }
    LogCapture log;
    EXPECT_TRUE(AudioClip::Load(dir.Path() / "missing.wav")->Empty());
    EXPECT_TRUE(log.Contains("missing.wav"));
}

TEST(AudioClipTest, TruncatedDataKeepsTheWholeFramesPresent) {
    LogCapture log;
    // Declares 100 bytes of stereo 16-bit sound but holds 10: two whole frames and a half.
    auto clip = AudioClip::FromWav(
        "cut", MakeWav({.channels = 2, .dataSizeDelta = 90}, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0}),
        "cut.wav");
    // A stereo 16-bit frame takes 4 bytes, so 10 bytes hold two. The fifth value has no partner
    // for the other channel and is dropped.
    EXPECT_EQ(clip->Pcm(), (std::vector<int16_t>{1, 2, 3, 4}));
    // Sound that can partly be played earns a warning, where a file with nothing usable earns an
    // error.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("cut.wav"));
}

TEST(AudioClipTest, DecodesOggVorbis) {
    const int rate = 22050;
    std::vector<float> tone(5000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * float(i) / rate);
    TempDir dir;
    fs::path path = dir.Write("tone.ogg", EncodeOgg(tone, rate));
    LogCapture log;
    auto clip = AudioClip::Load(path);
    ASSERT_FALSE(clip->Empty());
    EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), rate);
    // Vorbis works in blocks, so the exact count shows that the padding at the end was trimmed. It
    // also keeps the indexing below in range.
    ASSERT_EQ(clip->SampleFrames(), int(tone.size()));
    // Lossy, but the decoded wave must follow the original closely.
    double error = 0, energy = 0;
    // Compares the energy of the difference with that of the tone. A ratio under 0.01 means the
    // error stays below a tenth of the signal's amplitude, in root mean square terms.
    for (size_t i = 0; i < tone.size(); ++i) {
        double d = clip->Pcm()[i] / 32768.0 - tone[i];
        error += d * d;
        energy += double(tone[i]) * tone[i];
    }
    EXPECT_LT(error / energy, 0.01);
}

TEST(AudioClipTest, FromSamplesClipsAndMeasuresLength) {
    // Values outside -1 to 1 are clamped and then scaled by 32767, so -2 gives -32767, not -32768.
    // 0.5 gives 16383.5, rounded to 16384, and NaN becomes silence.
    auto clip = AudioClip::FromSamples("made", {0.0f, 0.5f, -2.0f, 3.0f, NAN}, 1000);
    EXPECT_EQ(clip->Name(), "made");
    EXPECT_EQ(clip->Pcm(), (std::vector<int16_t>{0, 16384, -32767, 32767, 0}));
    EXPECT_FLOAT_EQ(clip->Length(), 0.005f);
    auto empty = AudioClip::FromSamples("none", {}, 1000);
    EXPECT_TRUE(empty->Empty());
    EXPECT_EQ(empty->Length(), 0.0f);
    // Serials tell clips apart even when one of them has no sound.
    EXPECT_NE(clip->Serial(), empty->Serial());
}

TEST(AudioClipTest, AssetNamesResolveUnderTheContentFolder) {
    TempDir dir;
    // 800 bytes are 400 samples, 0.05 s at 8000 Hz.
    dir.Write("sounds/beep.wav", MakeWav({}, Bytes(800, 0)));
    // Declared after dir, so the engine is destroyed before its content folder is removed.
    Engine engine(EngineConfig{.contentDir = dir.Path().string()});
    auto byStem = Assets::Get<AudioClip>("sounds/beep");
    ASSERT_NE(byStem, nullptr);
    EXPECT_FLOAT_EQ(byStem->Length(), 0.05f);
    EXPECT_EQ(byStem->Name(), "sounds/beep");
    // A second request returns the same object, not a fresh load.
    EXPECT_EQ(Assets::Get<AudioClip>("sounds/beep"), byStem);
    EXPECT_NE(Assets::Get<AudioClip>("sounds/beep.wav"), nullptr);
    EXPECT_EQ(Assets::Get<AudioClip>("sounds/absent"), nullptr);
    EXPECT_FALSE(AudioClip::LoadContent("sounds/beep.wav")->Empty());
}

TEST(AudioClipTest, DeferredClipsMatchTheirSamplesAndKeepTheirDeclaredLength) {
    const std::vector<float> samples = {0.0f, 0.5f, -1.5f, 0.25f};
    std::shared_ptr<AudioClip> now = AudioClip::FromSamples("now", samples, 1000);
    // The maker refers to samples by reference, so samples must outlive the moment the sound is
    // made.
    std::shared_ptr<AudioClip> later =
        AudioClip::Deferred("later", 4, 1000, [&] { return samples; });
    ASSERT_TRUE(later);
    // Must be checked before Pcm is called, since that call makes the sound. Emptiness, frame
    // count and channels are answered from the declaration alone.
    EXPECT_FALSE(later->SoundMade());
    EXPECT_FALSE(later->Empty());
    EXPECT_EQ(later->SampleFrames(), 4);
    EXPECT_EQ(later->Channels(), 1);
    EXPECT_EQ(later->Pcm(), now->Pcm()) << "the same sound, sample for sample";
    EXPECT_TRUE(later->SoundMade());

    LogCapture log;
    // The declared length wins: four samples are made for six frames, so the last two are zeros
    // and the mismatch is logged once Pcm runs the maker.
    auto shorter = AudioClip::Deferred("shorter", 6, 1000, [&] { return samples; });
    EXPECT_EQ(shorter->Pcm().size(), 6u) << "padded to the declared length";
    EXPECT_EQ(shorter->Pcm()[5], 0);
    EXPECT_TRUE(log.Contains("made 4 samples where 6 were declared"));
    // With no frames declared, or no maker to call, there is no clip at all: the result is null,
    // unlike the empty clip that FromSamples gives for no samples.
    EXPECT_FALSE(AudioClip::Deferred("none", 0, 1000, [&] { return samples; }));
    EXPECT_FALSE(AudioClip::Deferred("none", 4, 1000, nullptr));
}
