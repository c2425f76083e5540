#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "content/src/sound/SoundBank.h"
#include "content/src/sound/SoundSynth.h"
#include "content/src/sound/WavWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr float kRate = float(SoundSynth::kSampleRate);

// The clips' samples as floats, read back from the 16-bit clip the game plays.
std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> out;
    out.reserve(clip.Pcm().size());
    for (int16_t s : clip.Pcm()) out.push_back(float(s) / 32767.0f);
    return out;
}

float PeakOf(const std::vector<float>& x, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) peak = std::max(peak, std::abs(x[i]));
    return peak;
}

// The power-weighted mean frequency (Hz) of a Hann-windowed stretch of n samples (a power of
// two) around the loudest part of the sound, by a direct DFT over a table of twiddles.
float SpectralCentroid(const std::vector<float>& x, size_t n = 2048) {
    size_t loudest = 0;
    double best = -1;
    for (size_t i = 0; i + n <= x.size(); i += n / 4) {
        double energy = 0;
        for (size_t k = i; k < i + n; ++k) energy += double(x[k]) * x[k];
        if (energy > best) best = energy, loudest = i;
    }
    std::vector<double> windowed(n), cosines(n), sines(n);
    for (size_t k = 0; k < n; ++k) {
        double turn = 2.0 * std::numbers::pi * double(k) / double(n);
        cosines[k] = std::cos(turn);
        sines[k] = std::sin(turn);
        windowed[k] = (0.5 - 0.5 * std::cos(turn)) * x[loudest + k];
    }
    double weighted = 0, total = 0;
    for (size_t bin = 1; bin < n / 2; ++bin) {
        double re = 0, im = 0;
        for (size_t k = 0; k < n; ++k) {
            size_t at = (bin * k) & (n - 1);
            re += windowed[k] * cosines[at];
            im -= windowed[k] * sines[at];
        }
        double power = re * re + im * im;
        weighted += power * double(bin) * kRate / double(n);
        total += power;
    }
    return total > 0 ? float(weighted / total) : 0.0f;
}

struct LengthRange {
    const char* stem;
    float minSeconds;
    float maxSeconds;
};

// Every sound's accepted length; the throws get shorter as they get lighter.
const LengthRange kLengths[] = {
    {"sfx/explosion_", 1.2f, 1.5f},    {"sfx/furniture_break_", 0.5f, 1.0f},
    {"sfx/small_break_", 0.4f, 1.0f},  {"sfx/impact_", 0.15f, 0.5f},
    {"sfx/throw_heavy_", 0.5f, 0.75f}, {"sfx/throw_medium_", 0.35f, 0.5f},
    {"sfx/throw_light_", 0.2f, 0.33f},
};

class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::Clear();
        SoundBank::RegisterAll();
    }
    void TearDown() override { Assets::Clear(); }
};

TEST_F(SoundBankTest, EveryNamedClipIsAWellFormedShortSound) {
    // Seven sounds, each with two or three variations, all listed by their audio-manager ID.
    const char* ids[] = {"Explosion",   "Furniture_Break", "Small_Object_Break", "Impact",
                         "Throw_Heavy", "Throw_Medium",    "Throw_Light"};
    std::vector<std::string> fromIds;
    for (const char* id : ids) {
        std::vector<std::string> clips = SoundBank::ClipsFor(id);
        EXPECT_GE(clips.size(), 2u) << id;
        EXPECT_LE(clips.size(), 3u) << id;
        fromIds.insert(fromIds.end(), clips.begin(), clips.end());
    }
    EXPECT_EQ(fromIds, SoundBank::Names());
    EXPECT_TRUE(SoundBank::ClipsFor("Throw").empty());

    for (const std::string& name : SoundBank::Names()) {
        SCOPED_TRACE(name);
        std::shared_ptr<AudioClip> clip = Assets::Get<AudioClip>(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip.get(), Assets::Get<AudioClip>(name).get()) << "kept in the registry";
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), 44100);

        const LengthRange* range = nullptr;
        for (const LengthRange& r : kLengths)
            if (name.starts_with(r.stem)) range = &r;
        ASSERT_TRUE(range) << "no length range for this sound";
        EXPECT_GE(clip->Length(), range->minSeconds);
        EXPECT_LE(clip->Length(), range->maxSeconds);

        std::vector<float> x = Samples(*clip);
        float peak = PeakOf(x, 0, x.size());
        EXPECT_LE(peak, 0.9f);
        EXPECT_GT(peak, 0.3f);
        double sum = 0;
        for (float v : x) sum += v;
        EXPECT_LT(std::abs(sum / double(x.size())), 0.003) << "DC offset";

        // Starts from silence with only a few samples of ramp, and has died away naturally
        // before the last 10 ms fade: the final 40 ms are already quiet.
        EXPECT_EQ(x.front(), 0.0f);
        EXPECT_LT(PeakOf(x, 0, 4), 0.12f * peak);
        size_t tail = size_t(0.040f * kRate);
        EXPECT_LT(PeakOf(x, x.size() - tail, x.size()), 0.03f);
        EXPECT_EQ(x.back(), 0.0f);
        // Some level well after the onset: a sound, not a click.
        EXPECT_GT(PeakOf(x, size_t(0.05f * kRate), x.size()), 0.02f);
    }
}

TEST_F(SoundBankTest, ClipsKnowTheirLengthAndAreSynthesisedOnlyWhenTheirSoundIsRead) {
    for (const std::string& name : SoundBank::Names()) {
        SCOPED_TRACE(name);
        std::shared_ptr<AudioClip> clip = SoundBank::MakeClip(name);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->SoundMade());
        std::vector<float> made = SoundBank::Synthesize(name);
        EXPECT_EQ(clip->SampleFrames(), static_cast<int>(made.size()))
            << "the length known up front is the sound's";
        EXPECT_EQ(clip->Pcm(), AudioClip::FromSamples(name, made, 44100)->Pcm());
        EXPECT_TRUE(clip->SoundMade());
    }
}

TEST_F(SoundBankTest, GenerationIsDeterministicAndVariationsDiffer) {
    for (const char* id : {"Explosion", "Furniture_Break", "Small_Object_Break", "Impact",
                           "Throw_Heavy", "Throw_Medium", "Throw_Light"}) {
        SCOPED_TRACE(id);
        std::vector<std::string> clips = SoundBank::ClipsFor(id);
        std::vector<std::vector<float>> takes;
        for (const std::string& name : clips) {
            takes.push_back(SoundBank::Synthesize(name));
            for (float v : takes.back()) ASSERT_TRUE(std::isfinite(v)) << name;
        }
        for (size_t a = 0; a < takes.size(); ++a)
            for (size_t b = a + 1; b < takes.size(); ++b) EXPECT_NE(takes[a], takes[b]);
        // Made again after its siblings, the first variation is the same to the sample.
        EXPECT_EQ(SoundBank::Synthesize(clips.front()), takes.front());
    }
}

TEST_F(SoundBankTest, ThrowsRiseInPitchAndShortenAsTheyLighten) {
    std::vector<std::vector<float>> centroids(3), lengths(3);
    const char* ids[] = {"Throw_Heavy", "Throw_Medium", "Throw_Light"};
    for (int h = 0; h < 3; ++h) {
        for (const std::string& name : SoundBank::ClipsFor(ids[h])) {
            std::vector<float> x = SoundBank::Synthesize(name);
            centroids[h].push_back(SpectralCentroid(x));
            lengths[h].push_back(float(x.size()) / kRate);
        }
    }
    // Every variation of a heavier throw sits below every variation of a lighter one.
    for (int h = 0; h < 2; ++h) {
        SCOPED_TRACE(ids[h]);
        float maxCentroid = *std::max_element(centroids[h].begin(), centroids[h].end());
        float nextMinCentroid = *std::min_element(centroids[h + 1].begin(), centroids[h + 1].end());
        EXPECT_LT(maxCentroid * 1.3f, nextMinCentroid);
        float minLength = *std::min_element(lengths[h].begin(), lengths[h].end());
        float nextMaxLength = *std::max_element(lengths[h + 1].begin(), lengths[h + 1].end());
        EXPECT_GT(minLength, nextMaxLength);
    }
    // The whooshes sit where a listener expects them: heavy in the low mids, light up high.
    EXPECT_LT(centroids[0][0], 1000.0f);
    EXPECT_GT(centroids[2][0], 1500.0f);
}

TEST_F(SoundBankTest, BreaksAndBoomsHaveTheirCharacter) {
    // The glassy break is much brighter than the wooden one, the explosion and the impact are
    // dominated by their low end.
    auto centroid = [](const char* name) { return SpectralCentroid(SoundBank::Synthesize(name)); };
    float glass = centroid("sfx/small_break_0");
    float wood = centroid("sfx/furniture_break_0");
    float boom = centroid("sfx/explosion_0");
    float thump = centroid("sfx/impact_0");
    EXPECT_GT(glass, 2500.0f);
    EXPECT_LT(wood, glass * 0.5f);
    EXPECT_LT(boom, 1000.0f);
    EXPECT_LT(thump, 300.0f);
}

TEST_F(SoundBankTest, UnknownNamesFallBackToContentFilesAndBadNamesAreReported) {
    // Other clip names still load from the content folder, as the engine's own loader does.
    fs::path dir = fs::temp_directory_path() / ("rubble_sound_bank_" + std::to_string(getpid()));
    fs::create_directories(dir / "sfx");
    std::shared_ptr<AudioClip> source =
        AudioClip::FromSamples("beep", std::vector<float>(441, 0.5f), 44100);
    ASSERT_TRUE(WavWriter::Write(*source, dir / "sfx" / "custom.wav"));
    {
        EngineConfig config;
        config.headless = true;
        config.contentDir = dir.string();
        Engine engine(config);
        std::shared_ptr<AudioClip> custom = Assets::Get<AudioClip>("sfx/custom");
        ASSERT_TRUE(custom);
        EXPECT_EQ(custom->Pcm(), source->Pcm());
        EXPECT_FALSE(Assets::Get<AudioClip>("sfx/missing"));
        EXPECT_FALSE(Assets::Get<AudioClip>("sfx/explosion_9"));
    }
    fs::remove_all(dir);

    LogCapture log;
    EXPECT_TRUE(SoundBank::Synthesize("sfx/explosion").empty());
    EXPECT_FALSE(SoundBank::MakeClip("boom"));
    EXPECT_EQ(log.Count("no synthesised sound is named"), 2);
}

TEST(WavWriterTest, WrittenFilesReadBackSampleForSample) {
    std::vector<float> ramp;
    for (int i = 0; i < 300; ++i) ramp.push_back(std::sin(float(i) * 0.1f) * 0.8f);
    std::shared_ptr<AudioClip> clip = AudioClip::FromSamples("ramp", ramp, 22050);
    std::vector<uint8_t> bytes = WavWriter::Encode(*clip);
    EXPECT_EQ(bytes.size(), 44u + 600u);
    LogCapture log;
    std::shared_ptr<AudioClip> back = AudioClip::FromWav("back", bytes, "memory");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(back->Frequency(), 22050);
    EXPECT_EQ(back->Channels(), 1);
    EXPECT_EQ(back->Pcm(), clip->Pcm());

    EXPECT_FALSE(WavWriter::Write(*clip, "/nonexistent-folder/x.wav"));
    EXPECT_EQ(log.Count("cannot write"), 1);
}

// The building blocks the sounds are made of.
TEST(SoundSynthTest, FiltersPassTheirBandAndStopTheRest) {
    using Mode = SoundSynth::FilterMode;
    struct Case {
        Mode mode;
        float cutoff;
        float toneHz;
        float minGain;
        float maxGain;
    };
    const Case cases[] = {
        {Mode::LowPass, 500, 100, 0.9f, 1.1f},    {Mode::LowPass, 500, 5000, 0.0f, 0.02f},
        {Mode::HighPass, 2000, 8000, 0.9f, 1.1f}, {Mode::HighPass, 2000, 200, 0.0f, 0.02f},
        {Mode::BandPass, 400, 400, 0.95f, 1.05f}, {Mode::BandPass, 400, 4000, 0.0f, 0.1f},
        {Mode::None, 400, 4000, 0.99f, 1.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toneHz);
        std::vector<float> x = SoundSynth::Silence(0.3f);
        SoundSynth::AddTone(x, {.length = 0.3f, .fromHz = c.toneHz, .envelope = {.release = 0}});
        SoundSynth::ApplyFilter(x, c.mode, c.cutoff, c.mode == Mode::BandPass ? 4.0f : 0.7071f);
        // Judge the steady state, after the filter has settled.
        std::vector<float> settled(x.begin() + x.size() / 2, x.end());
        float gain = SoundSynth::Peak(settled);
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SoundSynthTest, ToneGlidesAndEnvelopeShapesTheLevel) {
    // A glide from 200 to 800 Hz: zero crossings in the first and last 50 ms count it.
    std::vector<float> x = SoundSynth::Silence(0.5f);
    SoundSynth::AddTone(
        x,
        {.length = 0.5f, .fromHz = 200, .toHz = 800, .sweep = 0.25f, .envelope = {.release = 0}});
    auto crossings = [&](size_t from, size_t count) {
        int n = 0;
        for (size_t i = from + 1; i < from + count; ++i) n += (x[i - 1] < 0) != (x[i] < 0);
        return n;
    };
    size_t window = size_t(0.05f * kRate);
    EXPECT_NEAR(crossings(0, window), 2 * 0.05 * 225, 4);  // about 200-250 Hz at the start
    EXPECT_NEAR(crossings(x.size() - window, window), 2 * 0.05 * 800, 2);

    SoundSynth::Envelope e{.attack = 0.1f, .hold = 0.1f, .decay = 0.1f, .release = 0.05f};
    EXPECT_FLOAT_EQ(e.At(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.At(0.05f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.At(0.15f, 1.0f), 1.0f);
    EXPECT_NEAR(e.At(0.3f, 1.0f), std::exp(-1.0f), 1e-5);
    EXPECT_LT(e.At(0.999f, 1.0f), 0.01f * e.At(0.9f, 1.0f));
    EXPECT_EQ(e.At(1.0f, 1.0f), 0.0f);
}

TEST(SoundSynthTest, FinishRemovesDcFadesTheEndsAndNormalises) {
    // A loud tone riding on a DC offset, cut off abruptly at both ends.
    std::vector<float> x = SoundSynth::Silence(0.4f);
    for (size_t i = 0; i < x.size(); ++i) x[i] = 0.5f + 3.0f * std::sin(float(i) * 0.05f);
    SoundSynth::Finish(x);
    EXPECT_NEAR(SoundSynth::Peak(x), std::pow(10.0f, -1.0f / 20.0f), 1e-4);
    double sum = 0;
    for (size_t i = x.size() / 2; i < x.size(); ++i) sum += x[i];
    EXPECT_LT(std::abs(sum / double(x.size() / 2)), 0.01);
    EXPECT_EQ(x.front(), 0.0f);
    EXPECT_EQ(x.back(), 0.0f);
    EXPECT_LT(std::abs(x[x.size() - 20]), 0.01f);

    // Soft clipping squashes the loud parts relative to the quiet ones.
    std::vector<float> y = {0.1f, 1.0f, -0.5f};
    SoundSynth::SoftClip(y, 3.0f);
    EXPECT_FLOAT_EQ(y[1], 1.0f);
    EXPECT_GT(y[0], 0.1f * 2.0f);
    EXPECT_LT(y[2], -0.5f);

    // Silence stays silent.
    std::vector<float> quiet(100, 0.0f);
    SoundSynth::Finish(quiet);
    EXPECT_EQ(SoundSynth::Peak(quiet), 0.0f);
}

}  // namespace
