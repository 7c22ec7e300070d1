#pragma once

#include <array>
#include <functional>

#include "engine/scene/component.h"

namespace brindle::audio {
class AudioClip;
class AudioSource;
}  // namespace brindle::audio

namespace brindle {

// The music: the menus have a quiet loop of their own, and every run plays the loop of its stage's
// world (stages whose gimmick is no world's play the meadow, as they look it). A change of loop
// cross-fades; the game-over screen holds the run's loop down under its sting and the buttons, and
// the next run brings it back up. The music starts `startDelay` seconds (real time) after the first
// frame. A loop is asked for (`prefetch`) as soon as it is wanted, and the loop of the stage after
// the current one too, so its synthesis has had until it plays; `loadClip` then gives it.
class WorldMusic : public scene::Component {
public:
    static constexpr int WorldCount = 7;
    // The loop numbers: 0 to WorldCount - 1 the worlds by gimmick, then the menus'.
    static constexpr int MenuLoop = WorldCount;
    using Clips = std::array<const audio::AudioClip*, WorldCount + 1>;

    // Two sources on the music group, so one loop can fade out while the next fades in.
    std::array<audio::AudioSource*, 2> audioSources{};
    // The loops by number; a missing one leaves that loop quiet.
    std::function<const audio::AudioClip*(int loop)> loadClip;
    std::function<void(int loop)> prefetch;
    float volume = 1.0f;         // a world's loop
    float menuVolume = 1.0f;     // the menus' loop
    float gameOverLevel = 0.5f;  // share of the run's loop left under the game-over screen
    float fadeSeconds = 1.5f;
    float startDelay = 1.0f;

    // The loop playing or coming in; -1 before the music starts.
    int PlayingLoop() const { return _playing; }
    // The loop the game's state asks for now.
    int WantedLoop() const { return _wanted; }

protected:
    void Start() override;
    void Update() override;

private:
    struct Slot {
        audio::AudioSource* source = nullptr;
        int loop = -1;
        float level = 0.0f;  // 0 to 1, moving towards `target`
        float target = 0.0f;
    };

    void Want();
    void Enter(int loop);
    float VolumeOf(int loop) const { return loop == MenuLoop ? menuVolume : volume; }

    const audio::AudioClip* ClipOf(int loop);
    static int WorldOf(int level);

    Clips _clips{};
    std::array<bool, WorldCount + 1> _asked{};
    std::array<Slot, 2> _slots{};
    bool _loaded = false;
    float _waited = 0.0f;
    int _world = 0;      // the current stage's world
    int _nextWorld = 0;  // the world of the stage after it
    bool _inMenus = true;
    bool _gameOver = false;
    int _wanted = MenuLoop;
    int _playing = -1;
    int _current = 0;    // the slot of the loop playing or coming in
    float _duck = 1.0f;  // moves towards gameOverLevel under the game-over screen, else 1
};

}  // namespace brindle
