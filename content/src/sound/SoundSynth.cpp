/*
 * Builds sounds by adding sines and filtered noise into a mono float buffer, then processing that
 * buffer in place. AddTone and AddNoise compute one sample at a time: Envelope::At gives the
 * level, Glide the frequency, and for noise a chain of Biquads shapes the result. Both add to what
 * is there, so events can overlap, and levels may pass 1 until Finish rescales them. The static
 * functions keep no state between calls; noise and filter memory live in local objects, so equal
 * input gives equal output. Finish belongs last, because later layers or effects would undo its
 * peak and its silent ends.
 */
#include "content/src/sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

namespace {

constexpr double kSynthTwoPi = 2.0 * std::numbers::pi;
// Filter sweeps recompute their coefficients this often (samples): smooth to the ear, cheap.
constexpr int kSweepStep = 16;

// A raised-cosine ramp: 0 at r = 0, 1 at r = 1.
float Ramp(float r) {
    r = std::clamp(r, 0.0f, 1.0f);
    return 0.5f - 0.5f * std::cos(float(std::numbers::pi) * r);
}

// A delay line that feeds back through a one-pole low-pass (the tail darkens as it repeats).
struct DampedComb {
    std::vector<float> line;
    size_t index = 0;
    float feedback = 0;
    float damping = 0;
    float memory = 0;

    // Reads the oldest sample before overwriting it, so the delay is exactly line.size() samples;
    // an empty line would make the modulo divide by zero. The low-pass passes steady levels
    // unchanged, so feedback alone sets how slowly the lowest frequencies die, and it must stay
    // below 1.
    float Process(float x) {
        float out = line[index];
        memory = out * (1 - damping) + memory * damping;
        line[index] = x + memory * feedback;
        index = (index + 1) % line.size();
        return out;
    }
};

// A Schroeder all-pass: spreads echoes in time without colouring the level.
struct AllPass {
    std::vector<float> line;
    size_t index = 0;
    float gain = 0.5f;

    // With gain 0.5, a single 1 comes out as -0.5 at once, then 0.75 and 0.375 at successive delay
    // lengths.
    float Process(float x) {
        float delayed = line[index];
        float v = x + gain * delayed;
        line[index] = v;
        index = (index + 1) % line.size();
        return delayed - gain * v;
    }
};

}  // namespace

// Xorshift maps 0 to 0, so a zero state would repeat the same value forever.
SoundSynth::Noise::Noise(uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}

float SoundSynth::Noise::Next() {
    return Unit() * 2.0f - 1.0f;
}

float SoundSynth::Noise::Unit() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The top 24 bits give an exact float in [0, 1).
    return float(_state >> 8) * (1.0f / 16777216.0f);
}

// Only coefficients change here; the delayed values stay, which lets a sweep call this mid-sound
// without restarting the filter.
void SoundSynth::Biquad::Set(FilterMode mode, float hz, float q, int sampleRate) {
    assert(q > 0 && sampleRate > 0);
    if (mode == FilterMode::None) {
        _b0 = 1;
        _b1 = _b2 = _a1 = _a2 = 0;
        return;
    }
    // At 44.1 kHz the upper limit is 19845 Hz. Staying inside the range keeps sin(w0) positive, so
    // alpha is positive and a0 exceeds 1.
    hz = std::clamp(hz, 10.0f, 0.45f * float(sampleRate));
    double w0 = kSynthTwoPi * hz / sampleRate;
    double cosw = std::cos(w0);
    double alpha = std::sin(w0) / (2.0 * q);
    double a0 = 1.0 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (mode) {
        case FilterMode::LowPass:
            b0 = b2 = (1.0 - cosw) / 2.0;
            b1 = 1.0 - cosw;
            break;
        case FilterMode::HighPass:
            b0 = b2 = (1.0 + cosw) / 2.0;
            b1 = -(1.0 + cosw);
            break;
        case FilterMode::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
        case FilterMode::None:
            break;
    }
    _b0 = float(b0 / a0);
    _b1 = float(b1 / a0);
    _b2 = float(b2 / a0);
    _a1 = float(-2.0 * cosw / a0);
    _a2 = float((1.0 - alpha) / a0);
}

float SoundSynth::Biquad::Process(float x) {
    float y = _b0 * x + _z1;
    // _z1 needs the old _z2, so it must be updated first.
    _z1 = _b1 * x - _a1 * y + _z2;
    _z2 = _b2 * x - _a2 * y;
    return y;
}

// The stages multiply, so a release may overlap the fall. With attack 0.01, hold 0.02 and decay
// 0.1, the level at 0.13 s is exp(-1), about 0.37, before any release.
float SoundSynth::Envelope::At(float t, float length) const {
    if (t < 0 || t >= length) return 0;
    float level = 1;
    if (attack > 0 && t < attack) level = smooth ? Ramp(t / attack) : t / attack;
    float falling = t - attack - hold;
    if (decay > 0 && falling > 0) level *= std::exp(-falling / decay);
    if (release > 0 && t > length - release) level *= Ramp((length - t) / release);
    return level;
}

int SoundSynth::Frames(float seconds) {
    // Rounding matters: 0.65f is slightly under 0.65 and gives 28664.999, which truncation would
    // turn into 28664 instead of 28665.
    return std::max(0, int(std::lround(double(seconds) * kSampleRate)));
}

std::vector<float> SoundSynth::Silence(float seconds) {
    return std::vector<float>(size_t(Frames(seconds)), 0.0f);
}

// Equal times give equal frequency ratios: 200 to 50 Hz passes 100 Hz halfway, not 125. A
// non-positive end has no usable ratio, so the glide is then linear.
float SoundSynth::Glide(float fromHz, float toHz, float t, float duration) {
    if (duration <= 0 || t >= duration) return toHz;
    if (t <= 0) return fromHz;
    float r = t / duration;
    if (fromHz <= 0 || toHz <= 0) return fromHz + (toHz - fromHz) * r;
    return fromHz * std::pow(toHz / fromHz, r);
}

void SoundSynth::AddTone(std::vector<float>& buffer, const Tone& tone) {
    int first = Frames(tone.start);
    int count = Frames(tone.length);
    float toHz = tone.toHz > 0 ? tone.toHz : tone.fromHz;
    float sweep = tone.sweep > 0 ? tone.sweep : tone.length;
    // The phase is kept in turns, in double, so long glides do not drift.
    double phase = tone.phase;
    for (int i = 0; i < count; ++i) {
        size_t at = size_t(first) + size_t(i);
        if (at >= buffer.size()) break;
        float t = float(i) / kSampleRate;
        float level = tone.envelope.At(t, tone.length);
        buffer[at] += tone.amplitude * level * float(std::sin(kSynthTwoPi * phase));
        // Summing frequency step by step keeps the wave continuous while the pitch moves; sin(2 pi
        // f t) with a changing f would sound the wrong pitch.
        phase += double(Glide(tone.fromHz, toHz, t, sweep)) / kSampleRate;
        phase -= std::floor(phase);
    }
}

void SoundSynth::AddNoise(std::vector<float>& buffer, const NoiseBand& band) {
    assert(band.stages >= 1);
    int first = Frames(band.start);
    int count = Frames(band.length);
    float toHz = band.toHz > 0 ? band.toHz : band.fromHz;
    float sweep = band.sweep > 0 ? band.sweep : band.length;
    // The generator is local, so two bands with the same seed draw identical noise and reinforce
    // each other instead of sounding independent.
    Noise noise(band.seed);
    std::vector<Biquad> stages(size_t(std::max(1, band.stages)));
    float release = band.envelope.release;
    for (int i = 0; i < count; ++i) {
        size_t at = size_t(first) + size_t(i);
        if (at >= buffer.size()) break;
        float t = float(i) / kSampleRate;
        // True at i = 0 too, so the coefficients are set before the first sample is filtered.
        if (i % kSweepStep == 0) {
            float hz = Glide(band.fromHz, toHz, t, sweep);
            for (Biquad& b : stages) b.Set(band.filter, hz, band.q);
        }
        float x = noise.Next() * band.envelope.At(t, band.length);
        if (band.tremoloHz > 0) {
            // Starts at 0, so the event opens at full level; a depth of 0.6 dips to 0.4 half a
            // tremolo period later.
            float wobble = 0.5f - 0.5f * std::cos(float(kSynthTwoPi) * band.tremoloHz * t);
            x *= 1.0f - std::clamp(band.tremoloDepth, 0.0f, 1.0f) * wobble;
        }
        for (Biquad& b : stages) x = b.Process(x);
        // A ringing filter outlives its input: the release also closes the filtered output.
        if (release > 0 && t > band.length - release) x *= Ramp((band.length - t) / release);
        buffer[at] += band.amplitude * x;
    }
}

void SoundSynth::ApplyReverb(std::vector<float>& buffer, const Reverb& reverb) {
    // Mutually prime delay lengths (samples at 44.1 kHz) keep the echoes from piling up.
    constexpr std::array<int, 4> kCombDelays = {1116, 1188, 1277, 1356};
    constexpr std::array<int, 2> kAllPassDelays = {556, 441};
    float size = std::max(0.1f, reverb.size);
    // The floor keeps the feedback exponent below from dividing by zero.
    float decay = std::max(0.05f, reverb.decay);
    std::array<DampedComb, 4> combs;
    // Longer lines repeat less often, so they get less feedback and all four fade together: at
    // size 1 and decay 0.8 s, 1116 samples give about 0.80 and 1356 about 0.77.
    for (size_t c = 0; c < combs.size(); ++c) {
        size_t length = size_t(std::max(1.0f, kCombDelays[c] * size));
        combs[c].line.assign(length, 0.0f);
        // Each pass through the line must lose its share of 60 dB over the decay time.
        combs[c].feedback = std::pow(10.0f, -3.0f * float(length) / kSampleRate / decay);
        combs[c].damping = std::clamp(reverb.damping, 0.0f, 0.95f);
    }
    std::array<AllPass, 2> allPasses;
    for (size_t a = 0; a < allPasses.size(); ++a)
        allPasses[a].line.assign(size_t(std::max(1.0f, kAllPassDelays[a] * size)), 0.0f);
    for (float& sample : buffer) {
        float wet = 0;
        // Every comb receives the dry sample, which is changed only after the wet path is done. At
        // size 1 the first echo arrives after 1116 samples, about 25 ms.
        for (DampedComb& comb : combs) wet += comb.Process(sample);
        wet *= 0.25f;
        for (AllPass& pass : allPasses) wet = pass.Process(wet);
        sample += reverb.mix * wet;
    }
}

void SoundSynth::MixInto(std::vector<float>& buffer, const std::vector<float>& layer, float gain) {
    size_t n = std::min(buffer.size(), layer.size());
    for (size_t i = 0; i < n; ++i) buffer[i] += gain * layer[i];
}

void SoundSynth::ApplyFilter(std::vector<float>& buffer, FilterMode mode, float hz, float q) {
    Biquad filter;
    filter.Set(mode, hz, q);
    for (float& sample : buffer) sample = filter.Process(sample);
}

void SoundSynth::RemoveDc(std::vector<float>& buffer, float hz) {
    // A pole just below 1, about 0.9986 for 10 Hz; this approximation suits only cutoffs far below
    // the sample rate.
    float r = 1.0f - float(kSynthTwoPi) * hz / kSampleRate;
    float previousIn = 0, previousOut = 0;
    for (float& sample : buffer) {
        float out = sample - previousIn + r * previousOut;
        previousIn = sample;
        previousOut = out;
        sample = out;
    }
}

// The loudest sample always lands on magnitude 1, whatever the input level. With drive 2, a sample
// at half the peak rises to tanh(1) / tanh(2), about 0.79.
void SoundSynth::SoftClip(std::vector<float>& buffer, float drive) {
    float peak = Peak(buffer);
    if (peak <= 0 || drive <= 0) return;
    float norm = std::tanh(drive);
    for (float& sample : buffer) sample = std::tanh(drive * sample / peak) / norm;
}

void SoundSynth::Fade(std::vector<float>& buffer, int fadeInSamples, float fadeOutSeconds) {
    size_t n = buffer.size();
    size_t in = std::min(n, size_t(std::max(0, fadeInSamples)));
    for (size_t i = 0; i < in; ++i) buffer[i] *= float(i) / float(in);
    size_t out = std::min(n, size_t(Frames(fadeOutSeconds)));
    // A single-sample fade would divide by zero in out - 1.
    if (out < 2) return;
    for (size_t k = 0; k < out; ++k) buffer[n - 1 - k] *= Ramp(float(k) / float(out - 1));
}

void SoundSynth::Normalize(std::vector<float>& buffer, float peakDb) {
    float peak = Peak(buffer);
    if (peak <= 0) return;
    // -1 dB gives a target peak of about 0.891.
    float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& sample : buffer) sample *= gain;
}

// The order matters: DC removal shifts the end samples, so the fades follow it, and both alter the
// peak, so scaling comes last and leaves the zeroed ends at zero.
void SoundSynth::Finish(std::vector<float>& buffer) {
    RemoveDc(buffer);
    // A few samples of ramp keep the onset sharp but free of a step click.
    Fade(buffer, 32, 0.010f);
    Normalize(buffer, -1.0f);
}

// Returns 0 for an empty buffer, which SoftClip and Normalize treat like silence and leave alone.
float SoundSynth::Peak(const std::vector<float>& buffer) {
    float peak = 0;
    for (float sample : buffer) peak = std::max(peak, std::abs(sample));
    return peak;
}

float SoundSynth::Rms(const std::vector<float>& buffer) {
    if (buffer.empty()) return 0;
    // Summed in double so that small squares are not lost against a large running total.
    double sum = 0;
    for (float sample : buffer) sum += double(sample) * sample;
    return float(std::sqrt(sum / double(buffer.size())));
}
