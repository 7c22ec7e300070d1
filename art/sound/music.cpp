#include "art/sound/music.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace brindle::art::sound {
namespace {

constexpr int Bars = 4;
constexpr int BeatsPerBar = 4;
constexpr float MusicPeak = 0.4f;

// What sets the worlds apart: tempo, key, the chords of the four bars (scale degrees of the key's
// major scale), how bright the pad is and how busy the tune.
struct WorldStyle {
    float bpm;
    int root;  // MIDI note of the key
    std::array<int, Bars> chords;
    float padBrightness;  // 0 to 1
    float tuneDensity;    // chance of a note on each eighth
    std::uint32_t seed;
};

constexpr std::array<WorldStyle, WorldCount + 1> Styles{{
    {84.0f, 60, {0, 5, 3, 4}, 0.4f, 0.35f, 101},   // meadow: C, I vi IV V
    {76.0f, 62, {0, 3, 0, 4}, 0.3f, 0.25f, 202},   // desert: D, slow and open
    {96.0f, 57, {5, 3, 0, 4}, 0.6f, 0.45f, 303},   // night city: A, a little busier
    {80.0f, 64, {0, 1, 3, 0}, 0.5f, 0.3f, 404},    // mushroom wood: E
    {72.0f, 65, {0, 3, 5, 4}, 0.35f, 0.3f, 505},   // sea: F, rolling
    {88.0f, 67, {0, 3, 4, 0}, 0.45f, 0.4f, 606},   // farm: G
    {70.0f, 59, {5, 3, 0, 0}, 0.25f, 0.22f, 707},  // snow peaks: B, sparse
    {64.0f, 60, {0, 2, 3, 4}, 0.2f, 0.18f, 808},   // the menus: C, I iii IV V, slow and sparse
}};

constexpr std::array<int, 7> MajorScale{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 5> Pentatonic{0, 2, 4, 7, 9};

int ScaleNote(int root, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int index = degree - octave * 7;
    return root + 12 * octave + MajorScale[static_cast<std::size_t>(index)];
}

std::uint32_t Next(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

float Unit(std::uint32_t& state) {
    return static_cast<float>(Next(state)) / 16777216.0f;
}

Buffer Synthesize(const WorldStyle& style) {
    const float beat = 60.0f / style.bpm;
    const float bar = beat * BeatsPerBar;
    Buffer b(MusicRate, bar * Bars, true);
    std::uint32_t random = style.seed;

    for (int i = 0; i < Bars; ++i) {
        const float start = bar * static_cast<float>(i);
        const int degree = style.chords[static_cast<std::size_t>(i)];
        // Pad: the triad, held across the bar and overlapping into the next (the wrap carries the
        // last bar's tail into the first).
        for (int voice = 0; voice < 3; ++voice) {
            Tone pad;
            pad.start = start;
            pad.duration = bar * 1.25f;
            pad.frequency = NoteFrequency(ScaleNote(style.root - 12, degree + 2 * voice));
            pad.amplitude = 0.12f;
            pad.attack = bar * 0.35f;
            pad.decay = bar * 1.6f;
            pad.release = bar * 0.45f;
            pad.harmonic2 = 0.3f * style.padBrightness;
            // A slow drift on the top voice only: enough to keep the chord alive.
            if (voice == 2) {
                pad.vibratoHz = 0.4f;
                pad.vibratoDepth = 0.06f;
            }
            Add(b, pad);
        }
        // Bass: the root on beats one and three.
        for (int beatIndex = 0; beatIndex < BeatsPerBar; beatIndex += 2) {
            Tone bass;
            bass.start = start + beat * static_cast<float>(beatIndex);
            bass.duration = beat * 1.8f;
            bass.frequency = NoteFrequency(ScaleNote(style.root - 24, degree));
            bass.amplitude = 0.22f;
            bass.attack = 0.02f;
            bass.decay = beat * 0.9f;
            bass.release = beat * 0.4f;
            bass.harmonic2 = 0.2f;
            Add(b, bass);
        }
        // Tune: a few plucks on the eighths, from the pentatonic scale above the chord's root.
        for (int eighth = 0; eighth < BeatsPerBar * 2; ++eighth) {
            if (Unit(random) >= style.tuneDensity) continue;
            const int step = static_cast<int>(Next(random) % Pentatonic.size());
            Tone pluck;
            pluck.start = start + beat * 0.5f * static_cast<float>(eighth);
            pluck.duration = beat * 1.5f;
            pluck.frequency =
                NoteFrequency(style.root + 12 + MajorScale[static_cast<std::size_t>(degree % 7)] +
                              Pentatonic[static_cast<std::size_t>(step)]);
            pluck.amplitude = 0.1f;
            pluck.attack = 0.004f;
            pluck.decay = beat * 0.35f;
            pluck.release = beat * 0.3f;
            pluck.bell = 0.25f;
            pluck.bellRatio = 3.0f;
            pluck.bellDecay = 0.08f;
            Add(b, pluck);
        }
    }
    Soften(b, 3500.0f);
    Normalize(b, MusicPeak);
    return b;
}

}  // namespace

Buffer SynthesizeWorldMusic(int world) {
    return Synthesize(Styles[static_cast<std::size_t>(std::clamp(world, 0, WorldCount - 1))]);
}

Buffer SynthesizeMenuMusic() {
    return Synthesize(Styles[WorldCount]);
}

}  // namespace brindle::art::sound
