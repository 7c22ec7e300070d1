#include "art/sound/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brindle::art::sound {
namespace {

constexpr float TwoPi = 6.28318530718f;
constexpr int TableBits = 11;
constexpr int TableSize = 1 << TableBits;

// One sine cycle with a guard sample, read with linear interpolation: far cheaper than std::sin for
// the millions of samples the music loops need.
const std::array<float, TableSize + 1>& SineTable() {
    static const std::array<float, TableSize + 1> table = [] {
        std::array<float, TableSize + 1> t{};
        for (int i = 0; i <= TableSize; ++i)
            t[static_cast<std::size_t>(i)] = std::sin(TwoPi * static_cast<float>(i) / TableSize);
        return t;
    }();
    return table;
}

// `phase` in cycles, in [0, 1).
inline float SineAt(const std::array<float, TableSize + 1>& table, float phase) {
    const float p = phase * TableSize;
    const int i = static_cast<int>(p);
    const float f = p - static_cast<float>(i);
    const float a = table[static_cast<std::size_t>(i)];
    return a + (table[static_cast<std::size_t>(i) + 1] - a) * f;
}

// Advances a phase kept in [0, 1); steps are below one cycle per sample.
inline void Advance(float& phase, float step) {
    phase += step;
    if (phase >= 1.0f) phase -= 1.0f;
}

// A wrapped phase for a multiple of another's.
inline float Times(float phase, float k) {
    const float p = phase * k;
    return p - static_cast<float>(static_cast<int>(p));
}

inline float WaveAt(const std::array<float, TableSize + 1>& table, Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine:
            return SineAt(table, phase);
        case Wave::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::SoftSquare:
            // Odd harmonics 1, 3, 5 only: square-ish without the buzz.
            return SineAt(table, phase) + SineAt(table, Times(phase, 3.0f)) / 3.0f +
                   SineAt(table, Times(phase, 5.0f)) / 5.0f;
    }
    return 0.0f;
}

struct Span {
    std::size_t first;
    std::size_t count;
};

Span SpanOf(const Buffer& buffer, float start, float duration) {
    const float rate = static_cast<float>(buffer.rate);
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * rate);
    auto count = static_cast<std::size_t>(std::max(0.0f, duration) * rate);
    if (!buffer.wrap)
        count = first < buffer.samples.size() ? std::min(count, buffer.samples.size() - first) : 0;
    return {first, count};
}

inline float& At(Buffer& buffer, std::size_t index) {
    return buffer.samples[buffer.wrap ? index % buffer.samples.size() : index];
}

// The envelope of sample n of `count`: linear attack, exponential decay, linear release.
struct Envelope {
    Envelope(float rate, std::size_t count, float attack, float decay, float release)
        : attackSamples(std::max(1.0f, attack * rate)),
          releaseSamples(std::max(1.0f, release * rate)),
          total(static_cast<float>(count)),
          decayStep(std::exp(-1.0f / std::max(1e-4f, decay * rate))) {}

    // Call once per sample, in order.
    float Next(std::size_t n) {
        const float t = static_cast<float>(n);
        float level = t < attackSamples ? t / attackSamples : decayed;
        if (t >= attackSamples) decayed *= decayStep;
        const float left = total - t;
        if (left < releaseSamples) level *= left / releaseSamples;
        return level;
    }

    float attackSamples;
    float releaseSamples;
    float total;
    float decayStep;
    float decayed = 1.0f;
};

}  // namespace

Buffer::Buffer(int sampleRate, float seconds, bool wrapAround)
    : rate(sampleRate),
      samples(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate)), 0.0f),
      wrap(wrapAround) {}

void Add(Buffer& buffer, const Tone& tone) {
    if (buffer.samples.empty()) return;
    const Span span = SpanOf(buffer, tone.start, tone.duration);
    const auto& table = SineTable();
    const float rate = static_cast<float>(buffer.rate);
    const float endFrequency = tone.endFrequency > 0.0f ? tone.endFrequency : tone.frequency;
    // Exponential glide: the frequency is multiplied by the same ratio every sample.
    const float glide = span.count > 1
                            ? std::pow(endFrequency / tone.frequency, 1.0f / static_cast<float>(span.count))
                            : 1.0f;
    Envelope body(rate, span.count, tone.attack, tone.decay, tone.release);
    Envelope bell(rate, span.count, tone.attack, tone.bellDecay, tone.release);
    // Vibrato as a frequency ratio of about 1 + depth * ln 2 / 12 * sin: exact enough for a
    // fraction of a semitone, and no exp per sample.
    const float vibratoScale = tone.vibratoDepth * 0.05776f;
    const float vibratoStep = tone.vibratoHz / rate;
    float step = tone.frequency / rate;
    float phase = 0.0f;
    float bellPhase = 0.0f;
    float vibratoPhase = 0.0f;
    float* const out = buffer.samples.data();
    const std::size_t size = buffer.samples.size();
    std::size_t index = buffer.wrap ? span.first % size : span.first;
    for (std::size_t n = 0; n < span.count; ++n) {
        float s = step;
        if (vibratoScale > 0.0f) {
            s *= 1.0f + vibratoScale * SineAt(table, vibratoPhase);
            Advance(vibratoPhase, vibratoStep);
        }
        float v = WaveAt(table, tone.wave, phase);
        if (tone.harmonic2 > 0.0f) v += tone.harmonic2 * SineAt(table, Times(phase, 2.0f));
        if (tone.harmonic3 > 0.0f) v += tone.harmonic3 * SineAt(table, Times(phase, 3.0f));
        float sample = v * body.Next(n);
        if (tone.bell > 0.0f) {
            sample += tone.bell * SineAt(table, bellPhase) * bell.Next(n);
            Advance(bellPhase, std::min(0.999f, s * tone.bellRatio));
        }
        out[index] += tone.amplitude * sample;
        if (++index == size) index = 0;  // only reached by a wrapped buffer
        Advance(phase, std::min(0.999f, s));
        step *= glide;
    }
}

void Add(Buffer& buffer, const Noise& noise) {
    if (buffer.samples.empty()) return;
    const Span span = SpanOf(buffer, noise.start, noise.duration);
    const float rate = static_cast<float>(buffer.rate);
    const float endCutoff = noise.endCutoff > 0.0f ? noise.endCutoff : noise.cutoff;
    Envelope envelope(rate, span.count, noise.attack, noise.decay, noise.release);
    std::uint32_t state = noise.seed * 747796405u + 2891336453u;
    float low = 0.0f;
    float highState = 0.0f;
    float previous = 0.0f;
    const float highCoefficient = noise.highPass > 0.0f ? std::exp(-TwoPi * noise.highPass / rate) : 0.0f;
    // The cutoff glides exponentially; the one-pole coefficient w / (1 + w) is close enough to
    // 1 - exp(-w) and needs no exp per sample.
    const float cutoffGlide =
        span.count > 1 ? std::pow(endCutoff / noise.cutoff, 1.0f / static_cast<float>(span.count)) : 1.0f;
    float w = TwoPi * noise.cutoff / rate;
    for (std::size_t n = 0; n < span.count; ++n) {
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
        const float a = w / (1.0f + w);
        w *= cutoffGlide;
        low += a * (white - low);
        float v = low;
        if (noise.highPass > 0.0f) {
            highState = highCoefficient * (highState + v - previous);
            previous = v;
            v = highState;
        }
        At(buffer, span.first + n) += noise.amplitude * v * envelope.Next(n);
    }
}

void Normalize(Buffer& buffer, float peak) {
    float loudest = 0.0f;
    for (float s : buffer.samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : buffer.samples) s *= scale;
}

void Soften(Buffer& buffer, float cutoff) {
    const float a = 1.0f - std::exp(-TwoPi * cutoff / static_cast<float>(buffer.rate));
    float low = 0.0f;
    // A wrapped buffer is run twice so its start inherits the state of its end: no click at the seam.
    const int passes = buffer.wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (float& s : buffer.samples) {
            low += a * (s - low);
            if (pass == passes - 1) s = low;
        }
}

float NoteFrequency(int midiNote) {
    return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}

}  // namespace brindle::art::sound
