#include "presentation/audio/sound_library.h"

#include "engine/audio/audio_system.h"

namespace brindle {
namespace {

const audio::AudioClip* Make(audio::AudioSystem& system, const char* name, const art::sound::Buffer& buffer) {
    return &system.CreateClip(name, buffer.samples, buffer.rate);
}

}  // namespace

SoundLibrary::SoundLibrary(audio::AudioSystem& system) : _system(system) {
    // The clip names are the names the sound log reports.
    const Effects e = art::sound::SynthesizeEffects();
    _clips.fall = Make(system, "fall", e.fall);
    for (std::size_t i = 0; i < e.jump.size(); ++i) _clips.jump[i] = Make(system, "jump", e.jump[i]);
    _clips.land = Make(system, "land", e.land);
    _clips.turn = Make(system, "turn", e.turn);
    _clips.puff = Make(system, "puff", e.puff);
    for (std::size_t i = 0; i < e.gem.size(); ++i) _clips.gem[i] = Make(system, "gem", e.gem[i]);
    constexpr const char* StarNames[] = {"star1", "star2", "star3"};
    for (std::size_t i = 0; i < e.star.size(); ++i) _clips.star[i] = Make(system, StarNames[i], e.star[i]);
    _clips.clear = Make(system, "clear", e.clear);
    _clips.clearPerfect = Make(system, "clear_perfect", e.clearPerfect);
    _clips.gameOver = Make(system, "game_over", e.gameOver);
    _clips.click = Make(system, "click", e.click);
    _clips.locked = Make(system, "locked", e.locked);
    _clips.stoneHit = Make(system, "stone_hit", e.stoneHit);
    _clips.revealStart = Make(system, "reveal_start", e.revealStart);
    _clips.perfect = Make(system, "perfect", e.perfect);
    _clips.revealEnd = Make(system, "reveal_end", e.revealEnd);
}

SoundLibrary::~SoundLibrary() {
    for (auto& pending : _pendingMusic)
        if (pending.valid()) pending.wait();
}

void SoundLibrary::PrefetchMusic(int loop) {
    if (loop < 0 || loop >= LoopCount) return;
    const auto i = static_cast<std::size_t>(loop);
    if (_music[i] != nullptr || _pendingMusic[i].valid()) return;
    _pendingMusic[i] = std::async(std::launch::async, [loop] {
        return loop == MenuLoop ? art::sound::SynthesizeMenuMusic() : art::sound::SynthesizeWorldMusic(loop);
    });
}

const audio::AudioClip* SoundLibrary::MusicLoop(int loop) {
    if (loop < 0 || loop >= LoopCount) return nullptr;
    const auto i = static_cast<std::size_t>(loop);
    if (_music[i] != nullptr) return _music[i];
    constexpr const char* Names[LoopCount] = {"music_meadow", "music_desert", "music_city", "music_wood",
                                              "music_sea",    "music_farm",   "music_snow", "music_menu"};
    PrefetchMusic(loop);
    _music[i] = Make(_system, Names[i], _pendingMusic[i].get());
    return _music[i];
}

// The process's, as the audio system its clips live in is: synthesised once, played by every game.
SoundLibrary& SoundLibrary::Shared() {
    static SoundLibrary library(audio::AudioSystem::Main());
    return library;
}

}  // namespace brindle
