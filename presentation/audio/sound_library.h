#pragma once

#include <array>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "art/sound/effects.h"
#include "art/sound/music.h"

namespace brindle::audio {
class AudioClip;
class AudioSystem;
}  // namespace brindle::audio

namespace brindle {

// The game's synthesised sounds as clips of the audio system, made once per process. The effects are
// synthesised together the first time one of them is played (a process that plays none never pays
// for them). A music loop is synthesised on a worker once it is asked
// for (PrefetchMusic), and only then: a process that never plays a world's music never pays for it.
// MusicLoop waits for its loop, so what plays never depends on how fast the worker was.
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
    // The music loops by number: 0 to WorldCount - 1 the worlds by gimmick, then the menus'. The
    // clips are named for the sound log: "music_menu", and "music_" and the world ("music_sea").
    static constexpr int MenuLoop = art::sound::WorldCount;
    static constexpr int LoopCount = art::sound::WorldCount + 1;

    explicit SoundLibrary(audio::AudioSystem& system);
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    const Clips& Effect() const { return _clips; }
    // Starts synthesising a loop unless it is under way or done; no-op for a number out of range.
    void PrefetchMusic(int loop);
    // The loop's clip, synthesised first if nobody asked for it yet; nullptr out of range.
    const audio::AudioClip* MusicLoop(int loop);

    // The library of the process's audio system, made on first use.
    static SoundLibrary& Shared();

private:
    audio::AudioSystem& _system;
    Clips _clips;
    // The samples of one effect. The first clip wanted has the whole set synthesised and every other
    // clip made from it at once, so a sound played later costs nothing more (steady play allocates
    // nothing); the set is let go once every clip holds its own.
    std::vector<float> Take(const art::sound::Buffer& (*pick)(const Effects&, std::size_t), std::size_t index,
                            std::size_t asking);

    std::recursive_mutex _effectsMutex;  // the clips made from the first one's Take come back in
    std::unique_ptr<Effects> _effects;
    std::vector<const audio::AudioClip*> _effectClips;
    std::array<std::future<art::sound::Buffer>, LoopCount> _pendingMusic;
    std::array<const audio::AudioClip*, LoopCount> _music{};
};

}  // namespace brindle
