#pragma once

#include <cstdint>
#include <vector>

// Building blocks for sounds computed in code: seeded noise, a second-order filter, envelopes,
// sines with pitch sweeps, filtered noise bands, a small room reverb and the finishing steps
// (DC removal, fades, soft clipping, peak normalisation). Sounds are mono float buffers at
// SoundSynth::kSampleRate, values in [-1, 1] once finished. Everything is deterministic: the
// same definitions and seeds give the same samples on every run.
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    // White noise in [-1, 1] from a seeded 32-bit xorshift generator.
    class Noise {
    public:
        // Starts the sequence for that seed (0 is replaced by a fixed non-zero seed).
        explicit Noise(uint32_t seed);
        // The next sample, in [-1, 1].
        float Next();
        // The next value in [0, 1), for choosing times, pitches and amplitudes.
        float Unit();
        // The next value in [min, max).
        float Range(float min, float max) { return min + (max - min) * Unit(); }

    private:
        uint32_t _state;
    };

    enum class FilterMode { None, LowPass, HighPass, BandPass };

    // A second-order filter (the usual audio cookbook biquad, transposed direct form II). The
    // band-pass has a peak gain of 1 at its centre. Coefficients may change between samples.
    class Biquad {
    public:
        // Sets the response: cutoff or centre in Hz (clamped below Nyquist), q > 0.
        void Set(FilterMode mode, float hz, float q, int sampleRate = kSampleRate);
        // Filters one sample.
        float Process(float x);
        // Forgets the filter's memory (the response stays).
        void Reset() { _z1 = _z2 = 0; }

    private:
        float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
        float _z1 = 0, _z2 = 0;
    };

    // An amplitude shape over an event, in seconds from the event's start: a rise from 0 to 1
    // (raised cosine when smooth, else linear), a hold at 1, an exponential fall with the given
    // time constant, and a raised-cosine release to 0 over the last seconds of the event.
    struct Envelope {
        float attack = 0.001f;   // seconds of rise
        bool smooth = false;     // raised-cosine rise instead of linear
        float hold = 0;          // seconds at full level after the rise
        float decay = 0;         // time constant of the fall in seconds; 0: no fall
        float release = 0.005f;  // seconds of fade to 0 at the end of the event

        // The level at t seconds into an event of that length, in [0, 1].
        float At(float t, float length) const;
    };

    // A sine whose frequency glides exponentially from fromHz to toHz over sweep seconds
    // (0: over the whole event) and then stays at toHz.
    struct Tone {
        float start = 0;      // seconds into the buffer
        float length = 0.1f;  // seconds
        float fromHz = 440;
        float toHz = 0;  // 0: no glide
        float sweep = 0;
        float amplitude = 1;
        float phase = 0;  // starting phase in turns (0..1)
        Envelope envelope;
    };

    // Noise shaped by an envelope, then by a filter whose cutoff or centre glides exponentially
    // from fromHz to toHz over sweep seconds (0: over the whole event). The filter keeps running
    // after the envelope has fallen, so a short burst into a narrow band-pass rings like a knock.
    // Stages run the same filter several times for steeper skirts. An optional tremolo makes
    // the level flutter (a tumbling object).
    struct NoiseBand {
        float start = 0;
        float length = 0.1f;
        float amplitude = 1;
        FilterMode filter = FilterMode::None;
        float fromHz = 1000;
        float toHz = 0;  // 0: no glide
        float sweep = 0;
        float q = 0.7071f;
        int stages = 1;
        uint32_t seed = 1;
        float tremoloHz = 0;     // 0: no tremolo
        float tremoloDepth = 0;  // 0..1
        Envelope envelope;
    };

    // A small room: four damped feedback delays in parallel, then two all-passes, the result
    // mixed into the dry sound.
    struct Reverb {
        float mix = 0.2f;      // wet level added to the dry sound
        float decay = 0.8f;    // seconds for the tail to fall by 60 dB
        float damping = 0.3f;  // 0..1, how much the tail darkens on each pass
        float size = 1;        // scales the delay lengths
    };

    // The number of samples in that many seconds (rounded, at least 0).
    static int Frames(float seconds);
    // A silent buffer of that many seconds.
    static std::vector<float> Silence(float seconds);
    // The frequency of an exponential glide from a to b at t of duration seconds (b after).
    static float Glide(float fromHz, float toHz, float t, float duration);

    // Adds the tone into the buffer; samples past the buffer's end are dropped.
    static void AddTone(std::vector<float>& buffer, const Tone& tone);
    // Adds the noise band into the buffer; samples past the buffer's end are dropped.
    static void AddNoise(std::vector<float>& buffer, const NoiseBand& band);
    // Runs the reverb over the buffer in place; the tail is cut at the buffer's end.
    static void ApplyReverb(std::vector<float>& buffer, const Reverb& reverb);
    // Adds layer, scaled by gain, into buffer from its first sample; samples past the buffer's
    // end are dropped.
    static void MixInto(std::vector<float>& buffer, const std::vector<float>& layer, float gain);
    // Filters the whole buffer in place with one fixed biquad.
    static void ApplyFilter(std::vector<float>& buffer, FilterMode mode, float hz, float q);
    // Removes DC and sub-audio drift with a first-order high-pass at hz.
    static void RemoveDc(std::vector<float>& buffer, float hz = 10);
    // Bends peaks with tanh: scales to a peak of 1, applies tanh(drive * x) / tanh(drive).
    // Drive near 0 leaves the shape; larger values squash the loud parts (punch and harmonics).
    static void SoftClip(std::vector<float>& buffer, float drive);
    // Ramps the first fadeInSamples from 0 and the last fadeOutSeconds down to 0.
    static void Fade(std::vector<float>& buffer, int fadeInSamples, float fadeOutSeconds);
    // Scales the buffer so its largest magnitude is peakDb decibels below full scale; a silent
    // buffer stays silent.
    static void Normalize(std::vector<float>& buffer, float peakDb = -1);
    // The last steps every sound takes: DC removal, fades (a few samples in, 10 ms out) and
    // normalisation to -1 dBFS, so the result never clips and starts and ends at silence.
    static void Finish(std::vector<float>& buffer);

    // The largest magnitude in the buffer.
    static float Peak(const std::vector<float>& buffer);
    // The root-mean-square level of the buffer.
    static float Rms(const std::vector<float>& buffer);
};
