/*
 * Offers synthesised effects and music loops as clips of the audio system. The constructor only
 * registers the effects, each with a callback into Take, which makes the whole set when the first
 * clip asks for its samples. Music takes another path: PrefetchMusic puts a future in
 * _pendingMusic, and MusicLoop collects it and keeps the clip in _music. The mutex covers the
 * effects only, so the two music calls need to come from one thread.
 */
#include "presentation/audio/sound_library.h"

#include "engine/audio/audio_system.h"
#include "engine/core/worker_threads.h"

namespace brindle {
namespace {

const audio::AudioClip* Make(audio::AudioSystem& system, const char* name, const art::sound::Buffer& buffer) {
    return &system.CreateClip(name, buffer.samples, buffer.rate);
}

}  // namespace

// The first call holds the lock and keeps the set in _effects while it asks the other clips for
// their samples. Their callbacks come back into this method on the same thread, find the set and
// leave at the early return.
std::vector<float> SoundLibrary::Take(const art::sound::Buffer& (*pick)(const Effects&, std::size_t),
                                      std::size_t index, std::size_t asking) {
    const std::lock_guard lock(_effectsMutex);
    if (_effects) return pick(*_effects, index).samples;
    _effects = std::make_unique<Effects>(art::sound::SynthesizeEffects());
    // Copied out here because the reset below frees the buffer the samples come from.
    std::vector<float> samples = pick(*_effects, index).samples;
    // Every other clip now, while the set is here; the one asking is mid-make and skipped.
    for (std::size_t i = 0; i < _effectClips.size(); ++i)
        if (i != asking) _effectClips[i]->Samples();
    _effects.reset();
    return samples;
}

SoundLibrary::SoundLibrary(audio::AudioSystem& system) : _system(system) {
    using Buffer = art::sound::Buffer;
    // The clip names are the names the sound log reports.
    auto effect = [this](const char* name, const Buffer& (*pick)(const Effects&, std::size_t),
                         std::size_t index = 0) {
        // The size before the push is the index this clip gets in _effectClips, which lets Take
        // tell who is asking: the first effect has slot 0, the next slot 1.
        const std::size_t slot = _effectClips.size();
        _effectClips.push_back(&_system.CreateClipOnFirstUse(
            name, Effects::Rate, [this, pick, index, slot] { return Take(pick, index, slot); }));
        return _effectClips.back();
    };
    _clips.fall = effect("fall", [](const Effects& e, std::size_t) -> const Buffer& { return e.fall; });
    // The lambda captures nothing, as a plain function pointer needs, so the number of the take
    // travels in index: with i = 1, Take returns the samples of e.jump[1].
    for (std::size_t i = 0; i < _clips.jump.size(); ++i)
        _clips.jump[i] = effect(
            "jump", [](const Effects& e, std::size_t n) -> const Buffer& { return e.jump[n]; }, i);
    _clips.land = effect("land", [](const Effects& e, std::size_t) -> const Buffer& { return e.land; });
    _clips.turn = effect("turn", [](const Effects& e, std::size_t) -> const Buffer& { return e.turn; });
    _clips.puff = effect("puff", [](const Effects& e, std::size_t) -> const Buffer& { return e.puff; });
    for (std::size_t i = 0; i < _clips.gem.size(); ++i)
        _clips.gem[i] = effect(
            "gem", [](const Effects& e, std::size_t n) -> const Buffer& { return e.gem[n]; }, i);
    // Indexed by the star's number, so the star array must not be longer than this list.
    constexpr const char* StarNames[] = {"star1", "star2", "star3"};
    for (std::size_t i = 0; i < _clips.star.size(); ++i)
        _clips.star[i] = effect(
            StarNames[i], [](const Effects& e, std::size_t n) -> const Buffer& { return e.star[n]; }, i);
    _clips.clear = effect("clear", [](const Effects& e, std::size_t) -> const Buffer& { return e.clear; });
    _clips.clearPerfect = effect(
        "clear_perfect", [](const Effects& e, std::size_t) -> const Buffer& { return e.clearPerfect; });
    _clips.gameOver =
        effect("game_over", [](const Effects& e, std::size_t) -> const Buffer& { return e.gameOver; });
    _clips.click = effect("click", [](const Effects& e, std::size_t) -> const Buffer& { return e.click; });
    _clips.locked = effect("locked", [](const Effects& e, std::size_t) -> const Buffer& { return e.locked; });
    _clips.stoneHit =
        effect("stone_hit", [](const Effects& e, std::size_t) -> const Buffer& { return e.stoneHit; });
    _clips.revealStart =
        effect("reveal_start", [](const Effects& e, std::size_t) -> const Buffer& { return e.revealStart; });
    _clips.perfect =
        effect("perfect", [](const Effects& e, std::size_t) -> const Buffer& { return e.perfect; });
    _clips.revealEnd =
        effect("reveal_end", [](const Effects& e, std::size_t) -> const Buffer& { return e.revealEnd; });
}

SoundLibrary::~SoundLibrary() {
    // A worker may still be synthesising, and the wait holds the teardown until it has finished.
    // Loops already collected have no valid future and are passed over.
    for (auto& pending : _pendingMusic)
        if (pending.valid()) pending.wait();
}

void SoundLibrary::PrefetchMusic(int loop) {
    if (loop < 0 || loop >= LoopCount) return;
    const auto i = static_cast<std::size_t>(loop);
    // A valid future means a loop under way, or finished but not collected. Collecting it makes
    // the future invalid and _music holds the clip from then on, so both are checked to synthesise
    // a loop only once.
    if (_music[i] != nullptr || _pendingMusic[i].valid()) return;
    // Without worker threads the loop is synthesised when it is first played.
    const std::launch policy = core::WorkerThreads ? std::launch::async : std::launch::deferred;
    _pendingMusic[i] = std::async(policy, [loop] {
        return loop == MenuLoop ? art::sound::SynthesizeMenuMusic() : art::sound::SynthesizeWorldMusic(loop);
    });
}

const audio::AudioClip* SoundLibrary::MusicLoop(int loop) {
    if (loop < 0 || loop >= LoopCount) return nullptr;
    const auto i = static_cast<std::size_t>(loop);
    if (_music[i] != nullptr) return _music[i];
    // In the order of the loop numbers, with the menus' name last at MenuLoop. If LoopCount grows,
    // a name has to be added here, or the new entry is a null pointer.
    constexpr const char* Names[LoopCount] = {"music_meadow", "music_desert", "music_city", "music_wood",
                                              "music_sea",    "music_farm",   "music_snow", "music_menu"};
    PrefetchMusic(loop);
    // The get blocks until a worker is done, or runs a deferred synthesis on this thread.
    _music[i] = Make(_system, Names[i], _pendingMusic[i].get());
    return _music[i];
}

// The process's, as the audio system its clips live in is: synthesised once, played by every game.
SoundLibrary& SoundLibrary::Shared() {
    // A function's static is initialised once, even if several threads arrive here together.
    static SoundLibrary library(audio::AudioSystem::Main());
    return library;
}

}  // namespace brindle
