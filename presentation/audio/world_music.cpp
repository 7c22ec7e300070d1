/*
 * Crossfades looping music between two slots as the level and the game state change. The
 * subscriptions in Start record the world and the state and call Want, which picks the loop and
 * hands it to Enter. Until the start delay is over Want only records the choice, and Update then
 * enters the latest one. Enter sets targets and starts sources; Update moves the volumes towards
 * those targets frame by frame.
 */
#include "presentation/audio/world_music.h"

#include <algorithm>

#include "engine/audio/scene/audio_source.h"
#include "engine/core/frame_loop.h"
#include "generation/level_gimmick.h"
#include "state/game_state.h"
#include "state/level.h"

namespace brindle {
namespace {

// Does not pass the target: 0.9 towards 1 by a step of 0.25 gives 1.
float Toward(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

void WorldMusic::Start() {
    for (std::size_t i = 0; i < _slots.size(); ++i) _slots[i].source = audioSources[i];
    Level::Current()
        .Subscribe([this](int level) {
            _world = WorldOf(level);
            // The last level counts as its own next one.
            _nextWorld = WorldOf(std::min(level + 1, Level::LevelMax));
            Want();
        })
        .AddTo(Lifetime());
    GameState::CurrentState()
        .Subscribe([this](GameState::State state) {
            _inMenus = state == GameState::State::MainMenu;
            _gameOver = state == GameState::State::GameOver;
            Want();
        })
        .AddTo(Lifetime());
}

int WorldMusic::WorldOf(int level) {
    const LevelGimmick::Gimmick gimmick = LevelGimmick::Get(level);
    // A gimmick that is not a member gets the loop of world 0.
    return LevelGimmick::IsMember(gimmick) ? static_cast<int>(gimmick) : 0;
}

void WorldMusic::Want() {
    _wanted = _inMenus ? MenuLoop : _world;
    if (prefetch) {
        prefetch(_wanted);
        // A run goes on into the next stage without a break: its world's loop should be ready.
        if (!_inMenus) prefetch(_nextWorld);
    }
    if (_loaded) Enter(_wanted);
}

const audio::AudioClip* WorldMusic::ClipOf(int loop) {
    const auto i = static_cast<std::size_t>(loop);
    if (!_asked[i]) {
        // Marked before the load, so a loop that yields no clip is not asked for again.
        _asked[i] = true;
        if (loadClip) _clips[i] = loadClip(loop);
    }
    return _clips[i];
}

void WorldMusic::Enter(int loop) {
    if (loop < 0 || loop > MenuLoop) return;
    _playing = loop;
    // Both names keep their roles from before the change: once _current flips below, other is the
    // slot coming in.
    Slot& current = _slots[static_cast<std::size_t>(_current)];
    Slot& other = _slots[static_cast<std::size_t>(1 - _current)];
    if (current.loop == loop) {
        current.target = 1.0f;
        other.target = 0.0f;
        return;
    }
    // Back to the loop that is still fading out: it comes up again from where it is.
    if (other.loop == loop && other.source && other.source->IsPlaying()) {
        _current = 1 - _current;
        other.target = 1.0f;
        current.target = 0.0f;
        return;
    }
    // A new loop takes the other slot even if an older one is still fading there, which is then
    // cut off.
    current.target = 0.0f;
    _current = 1 - _current;
    Slot& next = other;
    next.loop = loop;
    next.level = 0.0f;
    next.target = 1.0f;
    if (!next.source) return;
    next.source->clip = ClipOf(loop);
    next.source->loop = true;
    // Starts silent, and Update brings it up.
    next.source->volume = 0.0f;
    if (next.source->clip)
        next.source->Play();
    else
        next.source->Stop();
}

void WorldMusic::Update() {
    // Unscaled time keeps the fades moving while game time is slowed or stopped.
    const float delta = core::MainLoop().GetClock().UnscaledDeltaTime();
    if (!_loaded) {
        _waited += delta;
        if (_waited < startDelay) return;
        _loaded = true;
        Enter(_wanted);
    }
    // A frame of 0.02 s in a fade of 2 s moves a hundredth of the way; a fade of 0 makes the whole
    // change in one frame.
    const float step = fadeSeconds > 0.0f ? delta / fadeSeconds : 1.0f;
    const float duck = Toward(_duck, _gameOver ? gameOverLevel : 1.0f, step);
    const bool duckMoved = duck != _duck;
    _duck = duck;
    for (Slot& slot : _slots) {
        if (!slot.source || !slot.source->IsPlaying()) continue;
        const float level = Toward(slot.level, slot.target, step);
        // A loop at a steady level still needs its volume set again while the duck is moving.
        if (level == slot.level && !duckMoved) continue;
        slot.level = level;
        // The target is checked as well, because a loop that was just entered may also be at 0.
        if (level <= 0.0f && slot.target <= 0.0f) {
            slot.source->Stop();
            slot.loop = -1;
            continue;
        }
        slot.source->SetVolume(VolumeOf(slot.loop) * level * _duck);
    }
}

}  // namespace brindle
