#include "art/sound/effects.h"

namespace brindle::art::sound {
namespace {

constexpr int Rate = SoundEffects::Rate;
// Peaks stay below full scale so a few effects at once still fit. The answers to a tap (turn, jump,
// land) are the loudest things in a run: the player must hear that the tap was taken.
constexpr float EffectPeak = 0.5f;
constexpr float TapAnswerPeak = 0.7f;

// MIDI notes of the key.
constexpr int C4 = 60, D4 = 62, F4 = 65, G4 = 67, A4 = 69, C5 = 72, D5 = 74, E5 = 76, G5 = 79, C6 = 84,
              E6 = 88, G6 = 91, C7 = 96;

Buffer Done(Buffer b, float peak = EffectPeak) {
    Normalize(b, peak);
    return b;
}

// A soft bell: a sine body with a quieter, faster-dying inharmonic partial.
Tone Bell(float start, int note, float duration, float amplitude) {
    Tone t;
    t.start = start;
    t.duration = duration;
    t.frequency = NoteFrequency(note);
    t.amplitude = amplitude;
    t.attack = 0.002f;
    t.decay = duration * 0.35f;
    t.release = 0.05f;
    t.harmonic2 = 0.15f;
    t.bell = 0.35f;
    t.bellRatio = 2.76f;
    t.bellDecay = duration * 0.12f;
    return t;
}

Buffer Fall() {
    Buffer b(Rate, 0.9f);
    Noise whoosh;
    whoosh.duration = 0.85f;
    whoosh.amplitude = 0.9f;
    whoosh.attack = 0.12f;
    whoosh.decay = 0.5f;
    whoosh.release = 0.3f;
    whoosh.cutoff = 2400.0f;
    whoosh.endCutoff = 300.0f;
    whoosh.highPass = 120.0f;
    whoosh.seed = 11;
    Add(b, whoosh);
    Tone low;
    low.duration = 0.85f;
    low.frequency = NoteFrequency(G4);
    low.endFrequency = NoteFrequency(C4 - 12);
    low.amplitude = 0.5f;
    low.wave = Wave::Triangle;
    low.attack = 0.02f;
    low.decay = 0.45f;
    low.release = 0.25f;
    Add(b, low);
    Soften(b, 5000.0f);
    return Done(b);
}

// A springy rise; the takes start on different notes of the key.
Buffer Jump(int take) {
    constexpr int Roots[SoundEffects::JumpTakes] = {C5, D5, E5};
    Buffer b(Rate, 0.26f);
    Tone boing;
    boing.duration = 0.25f;
    boing.frequency = NoteFrequency(Roots[take] - 12);
    boing.endFrequency = NoteFrequency(Roots[take] + 7);
    boing.amplitude = 0.6f;
    boing.wave = Wave::Triangle;
    boing.attack = 0.004f;
    boing.decay = 0.12f;
    boing.release = 0.05f;
    boing.vibratoHz = 28.0f;
    boing.vibratoDepth = 0.6f;
    Add(b, boing);
    Soften(b, 6000.0f);
    return Done(b, TapAnswerPeak);
}

// A soft thud with a little body to it, so it is heard over the music and not only felt.
Buffer Land() {
    Buffer b(Rate, 0.2f);
    Tone thud;
    thud.duration = 0.19f;
    thud.frequency = 170.0f;
    thud.endFrequency = 70.0f;
    thud.amplitude = 0.8f;
    thud.attack = 0.002f;
    thud.decay = 0.08f;
    thud.release = 0.04f;
    thud.harmonic2 = 0.35f;
    Add(b, thud);
    Noise scuff;
    scuff.duration = 0.06f;
    scuff.amplitude = 0.4f;
    scuff.decay = 0.02f;
    scuff.cutoff = 1600.0f;
    scuff.highPass = 200.0f;
    scuff.seed = 5;
    Add(b, scuff);
    return Done(b, TapAnswerPeak);
}

// A light wooden tick in the key: a short G with the bright fourth partial of a struck bar, and an
// edge of noise for the attack.
Buffer Turn() {
    Buffer b(Rate, 0.16f);
    Tone tick;
    tick.duration = 0.15f;
    tick.frequency = NoteFrequency(G5);
    tick.amplitude = 0.55f;
    tick.attack = 0.001f;
    tick.decay = 0.1f;
    tick.release = 0.03f;
    tick.bell = 0.35f;
    tick.bellRatio = 4.0f;
    tick.bellDecay = 0.012f;
    Add(b, tick);
    Noise edge;
    edge.duration = 0.012f;
    edge.amplitude = 0.35f;
    edge.decay = 0.003f;
    edge.cutoff = 9000.0f;
    edge.highPass = 2500.0f;
    edge.seed = 3;
    Add(b, edge);
    return Done(b, TapAnswerPeak);
}

Buffer Puff() {
    Buffer b(Rate, 0.32f);
    Noise puff;
    puff.duration = 0.3f;
    puff.amplitude = 1.0f;
    puff.attack = 0.03f;
    puff.decay = 0.09f;
    puff.release = 0.1f;
    puff.cutoff = 1800.0f;
    puff.endCutoff = 500.0f;
    puff.seed = 21;
    Add(b, puff);
    return Done(b, 0.4f);
}

// A quick sparkle of high notes; the takes differ in order.
Buffer Gem(int take) {
    constexpr int Notes[SoundEffects::GemTakes][3] = {{E6, G6, C7}, {G6, E6, C7}};
    Buffer b(Rate, 0.3f);
    for (int i = 0; i < 3; ++i) Add(b, Bell(0.035f * static_cast<float>(i), Notes[take][i], 0.2f, 0.3f));
    return Done(b, 0.4f);
}

// The stars of a run climb the major triad.
Buffer Star(int index) {
    constexpr int Notes[SoundEffects::StarNotes] = {C6, E6, G6};
    Buffer b(Rate, 0.45f);
    Add(b, Bell(0.0f, Notes[index], 0.44f, 0.5f));
    Add(b, Bell(0.0f, Notes[index] - 12, 0.3f, 0.15f));
    return Done(b, 0.45f);
}

Buffer Perfect() {
    Buffer b(Rate, 0.3f);
    Add(b, Bell(0.0f, C6, 0.28f, 0.4f));
    Add(b, Bell(0.0f, C6 + 12, 0.12f, 0.12f));
    return Done(b, 0.4f);
}

Buffer Clear() {
    Buffer b(Rate, 0.8f);
    Add(b, Bell(0.0f, G5, 0.5f, 0.45f));
    Add(b, Bell(0.16f, C6, 0.62f, 0.5f));
    return Done(b);
}

Buffer ClearPerfect() {
    Buffer b(Rate, 1.1f);
    constexpr int Notes[] = {C5, E5, G5, C6, E6};
    for (int i = 0; i < 5; ++i)
        Add(b, Bell(0.08f * static_cast<float>(i), Notes[i], 1.1f - 0.08f * static_cast<float>(i), 0.4f));
    Add(b, Bell(0.4f, G6, 0.7f, 0.25f));
    return Done(b, 0.55f);
}

// A short descent in A minor.
Buffer GameOver() {
    Buffer b(Rate, 1.0f);
    constexpr int Notes[] = {A4, F4, D4};
    for (int i = 0; i < 3; ++i) {
        Tone t;
        t.start = 0.16f * static_cast<float>(i);
        t.duration = i == 2 ? 0.66f : 0.3f;
        t.frequency = NoteFrequency(Notes[i]);
        t.amplitude = 0.4f;
        t.wave = Wave::SoftSquare;
        t.attack = 0.01f;
        t.decay = i == 2 ? 0.35f : 0.15f;
        t.release = 0.08f;
        t.vibratoHz = 5.0f;
        t.vibratoDepth = i == 2 ? 0.15f : 0.0f;
        Add(b, t);
    }
    Soften(b, 2500.0f);
    return Done(b);
}

Buffer Click() {
    Buffer b(Rate, 0.035f);
    Tone blip;
    blip.duration = 0.03f;
    blip.frequency = NoteFrequency(G5 + 12);
    blip.endFrequency = NoteFrequency(G5);
    blip.amplitude = 0.6f;
    blip.attack = 0.001f;
    blip.decay = 0.008f;
    blip.release = 0.008f;
    Add(b, blip);
    return Done(b, 0.3f);
}

// A locked stage's answer: two low, dull knocks, the second lower, so it reads as "not yet".
Buffer Locked() {
    Buffer b(Rate, 0.26f);
    constexpr int Notes[] = {D4 - 12, C4 - 12};
    for (int i = 0; i < 2; ++i) {
        Tone knock;
        knock.start = 0.11f * static_cast<float>(i);
        knock.duration = 0.1f;
        knock.frequency = NoteFrequency(Notes[i]);
        knock.amplitude = 0.5f;
        knock.wave = Wave::SoftSquare;
        knock.attack = 0.002f;
        knock.decay = 0.04f;
        knock.release = 0.03f;
        Add(b, knock);
    }
    Soften(b, 1200.0f);
    return Done(b, 0.4f);
}

Buffer StoneHit() {
    Buffer b(Rate, 0.16f);
    Tone knock;
    knock.duration = 0.15f;
    knock.frequency = 240.0f;
    knock.endFrequency = 170.0f;
    knock.amplitude = 0.6f;
    knock.attack = 0.001f;
    knock.decay = 0.035f;
    knock.release = 0.03f;
    knock.bell = 0.4f;
    knock.bellRatio = 3.4f;
    knock.bellDecay = 0.015f;
    Add(b, knock);
    Noise grit;
    grit.duration = 0.08f;
    grit.amplitude = 0.5f;
    grit.decay = 0.02f;
    grit.cutoff = 3000.0f;
    grit.highPass = 400.0f;
    grit.seed = 9;
    Add(b, grit);
    return Done(b, 0.45f);
}

// A rising shimmer: filtered noise opening up under a climbing tremolo tone.
Buffer RevealStart() {
    Buffer b(Rate, 0.9f);
    Noise air;
    air.duration = 0.85f;
    air.amplitude = 0.25f;
    air.attack = 0.5f;
    air.release = 0.2f;
    air.cutoff = 400.0f;
    air.endCutoff = 6000.0f;
    air.highPass = 200.0f;
    air.seed = 17;
    Add(b, air);
    Tone rise;
    rise.duration = 0.85f;
    rise.frequency = NoteFrequency(C5);
    rise.endFrequency = NoteFrequency(C6);
    rise.amplitude = 0.3f;
    rise.attack = 0.4f;
    rise.release = 0.25f;
    rise.vibratoHz = 9.0f;
    rise.vibratoDepth = 0.3f;
    rise.harmonic2 = 0.3f;
    Add(b, rise);
    return Done(b, 0.45f);
}

Buffer RevealEnd() {
    Buffer b(Rate, 1.3f);
    constexpr int Chord[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) Add(b, Bell(0.012f * static_cast<float>(i), Chord[i], 1.25f, 0.3f));
    Add(b, Bell(0.05f, E6, 0.9f, 0.18f));
    return Done(b, 0.55f);
}

}  // namespace

SoundEffects SynthesizeEffects() {
    SoundEffects e;
    e.fall = Fall();
    for (int i = 0; i < SoundEffects::JumpTakes; ++i) e.jump[static_cast<std::size_t>(i)] = Jump(i);
    e.land = Land();
    e.turn = Turn();
    e.puff = Puff();
    for (int i = 0; i < SoundEffects::GemTakes; ++i) e.gem[static_cast<std::size_t>(i)] = Gem(i);
    for (int i = 0; i < SoundEffects::StarNotes; ++i) e.star[static_cast<std::size_t>(i)] = Star(i);
    e.clear = Clear();
    e.perfect = Perfect();
    e.clearPerfect = ClearPerfect();
    e.gameOver = GameOver();
    e.click = Click();
    e.locked = Locked();
    e.stoneHit = StoneHit();
    e.revealStart = RevealStart();
    e.revealEnd = RevealEnd();
    return e;
}

}  // namespace brindle::art::sound
