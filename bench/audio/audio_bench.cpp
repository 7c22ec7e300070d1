// The audio layer's cost: one frame of steady play (voices taken back, faders followed, a sound
// started now and then) on the null and the loopback device, and the start-up synthesis.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "art/sound/effects.h"
#include "art/sound/music.h"
#include "engine/audio/audio_system.h"

namespace {

using namespace brindle;

constexpr double Frame = 1.0 / 60.0;

std::vector<float> Tone(float seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 48000.0f));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    return s;
}

// A busy frame of play: a music loop, eight effects in flight, a new one every fourth frame.
void SteadyFrames(benchmark::State& state, bool loopback) {
    audio::AudioSystem system;
    std::size_t rendered = 0;
    if (loopback &&
        !system.OpenLoopbackDevice([&rendered](std::span<const std::int16_t> b) { rendered += b.size(); })) {
        state.SkipWithError("no loopback device");
        return;
    }
    audio::Mixer& mixer = system.GetMixer();
    audio::MixerGroup& effects = mixer.FindOrAddGroup("Effects", mixer.Master());
    audio::MixerGroup& music = mixer.FindOrAddGroup("Music", mixer.Master());
    const audio::AudioClip& loop = system.CreateClip("music", Tone(8.0f), 24000);
    const audio::AudioClip& shot = system.CreateClip("jump", Tone(0.5f), 48000);
    audio::PlayRequest m{&loop, &music, 0.5f, 1.0f, 0.0f, true, nullptr};
    system.Play(m);
    audio::PlayRequest e{&shot, &effects, 0.8f, 1.0f, 0.5f, false, nullptr};
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 4 == 0) system.Play(e);
        system.Update(Frame);
    }
    benchmark::DoNotOptimize(rendered);
    state.counters["voices"] = system.ActiveVoices();
}

void NullDeviceFrame(benchmark::State& state) {
    SteadyFrames(state, false);
}
BENCHMARK(NullDeviceFrame)->Unit(benchmark::kMicrosecond);

// Includes OpenAL Soft mixing 800 stereo frames with the reverb: the whole cost of a WAV render.
void LoopbackDeviceFrame(benchmark::State& state) {
    SteadyFrames(state, true);
}
BENCHMARK(LoopbackDeviceFrame)->Unit(benchmark::kMicrosecond);

void SynthesizeEffects(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(art::sound::SynthesizeEffects());
}
BENCHMARK(SynthesizeEffects)->Unit(benchmark::kMillisecond);

// On a worker at start-up, while the game boots.
void SynthesizeAllMusic(benchmark::State& state) {
    for (auto _ : state) {
        for (int world = 0; world < art::sound::WorldCount; ++world)
            benchmark::DoNotOptimize(art::sound::SynthesizeWorldMusic(world));
        benchmark::DoNotOptimize(art::sound::SynthesizeMenuMusic());
    }
}
BENCHMARK(SynthesizeAllMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
