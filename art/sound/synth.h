#pragma once

#include <cstdint>
#include <vector>

namespace brindle::art::sound {

// The building blocks of the game's synthesised sounds: mono float buffers, tones with glides,
// partials and envelopes, filtered noise. Everything is deterministic (no clock, no shared
// generator), so the same sounds come out on every run and every machine.

// A mono sound at a fixed rate. With `wrap`, whatever runs past the end continues at the start, so a
// music loop rendered this way joins without a seam.
struct Buffer {
    int rate = 48000;
    std::vector<float> samples;
    bool wrap = false;

    Buffer() = default;
    Buffer(int sampleRate, float seconds, bool wrapAround = false);
    float Seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(rate); }
};

enum class Wave { Sine, Triangle, SoftSquare };

// A note: attack rises linearly, then the level falls exponentially with `decay` seconds per 1/e,
// and the last `release` seconds fade linearly to nothing. Frequencies glide exponentially from
// `frequency` to `endFrequency` (0: no glide).
struct Tone {
    float start = 0.0f;
    float duration = 0.2f;
    float frequency = 440.0f;
    float endFrequency = 0.0f;
    float amplitude = 0.3f;
    Wave wave = Wave::Sine;
    float attack = 0.003f;
    float decay = 1e9f;
    float release = 0.02f;
    // Extra partials: the 2nd and 3rd harmonic, and an inharmonic one for bell tones.
    float harmonic2 = 0.0f;
    float harmonic3 = 0.0f;
    float bellRatio = 2.76f;
    float bell = 0.0f;
    float bellDecay = 0.15f;  // the bell partial dies faster than the body
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // in semitones
};

// Noise through a one-pole low-pass whose cutoff glides from `cutoff` to `endCutoff`, optionally
// followed by a one-pole high-pass at `highPass` Hz (0: none).
struct Noise {
    float start = 0.0f;
    float duration = 0.1f;
    float amplitude = 0.2f;
    float attack = 0.002f;
    float decay = 1e9f;
    float release = 0.02f;
    float cutoff = 4000.0f;
    float endCutoff = 0.0f;
    float highPass = 0.0f;
    std::uint32_t seed = 1;
};

void Add(Buffer& buffer, const Tone& tone);
void Add(Buffer& buffer, const Noise& noise);

// Scales the buffer so its loudest sample is `peak`; a silent buffer stays silent.
void Normalize(Buffer& buffer, float peak);
// A gentle one-pole low-pass over the whole buffer, to round off edges.
void Soften(Buffer& buffer, float cutoff);

// Equal temperament, A4 = 440 Hz = MIDI 69.
float NoteFrequency(int midiNote);

}  // namespace brindle::art::sound
