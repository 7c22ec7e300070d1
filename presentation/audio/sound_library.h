#pragma once

#include <array>
#include <future>
#include <memory>

#include "art/sound/effects.h"
#include "art/sound/music.h"

namespace brindle::audio {
class AudioClip;
class AudioSystem;
}  // namespace brindle::audio

namespace brindle {

// The game's synthesised sounds as clips of the audio system, made once per process. The effects are
// synthesised when the library is made; the music loops on a worker meanwhile, and the first call
// to Music() waits for them (so what plays never depends on how fast the worker was).
class SoundLibrary {
public:
    using Effects = art::sound::SoundEffects;

    struct Clips {
        const audio::AudioClip* fall = nullptr;
        std::array<const audio::AudioClip*, Effects::JumpTakes> jump{};
        const audio::AudioClip* land = nullptr;
        const audio::AudioClip* turn = nullptr;
        const audio::AudioClip* puff = nullptr;
        std::array<const audio::AudioClip*, Effects::GemTakes> gem{};
        std::array<const audio::AudioClip*, Effects::StarNotes> star{};
        const audio::AudioClip* clear = nullptr;
        const audio::AudioClip* clearPerfect = nullptr;
        const audio::AudioClip* gameOver = nullptr;
        const audio::AudioClip* click = nullptr;
        const audio::AudioClip* locked = nullptr;
        const audio::AudioClip* stoneHit = nullptr;
        const audio::AudioClip* revealStart = nullptr;
        const audio::AudioClip* revealEnd = nullptr;
        const audio::AudioClip* perfect = nullptr;
    };
    // The clips are named for the sound log: "music_menu", and "music_" and the world ("music_sea").
    struct MusicClips {
        std::array<const audio::AudioClip*, art::sound::WorldCount> worlds{};  // by gimmick
        const audio::AudioClip* menu = nullptr;
    };

    explicit SoundLibrary(audio::AudioSystem& system);
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    const Clips& Effect() const { return _clips; }
    // One loop per world and the menus' loop.
    const MusicClips& Music();

    // The library of the process's audio system, made on first use.
    static SoundLibrary& Shared();

private:
    audio::AudioSystem& _system;
    Clips _clips;
    std::future<std::array<art::sound::Buffer, art::sound::WorldCount + 1>> _pendingMusic;
    MusicClips _music{};
    bool _musicReady = false;
};

}  // namespace brindle
