#pragma once

#include <array>
#include <functional>

#include "engine/scene/component.h"

namespace brindle::audio {
class AudioClip;
class AudioSource;
}  // namespace brindle::audio

namespace brindle {

// A quiet loop per world: the loop of the current stage's gimmick plays on, and a new world fades
// the old loop out while its own comes in. The music starts `startDelay` seconds (real time) after
// the first frame, when `loadClips` is asked for the loops: their synthesis has had until then.
class WorldMusic : public scene::Component {
public:
    static constexpr int WorldCount = 7;
    using Clips = std::array<const audio::AudioClip*, WorldCount>;

    // Two sources on the music group, so one loop can fade out while the next fades in.
    std::array<audio::AudioSource*, 2> audioSources{};
    // The loops by gimmick; a missing one leaves that world quiet.
    std::function<Clips()> loadClips;
    float volume = 1.0f;
    float fadeSeconds = 1.5f;
    float startDelay = 1.0f;

    // The gimmick whose loop plays; -1 before the music starts.
    int PlayingWorld() const { return _playing; }

protected:
    void Start() override;
    void Update() override;

private:
    void Enter(int world);

    Clips _clips{};
    bool _loaded = false;
    float _waited = 0.0f;
    int _world = -1;     // the current stage's gimmick
    int _playing = -1;   // the one whose loop is playing or coming in
    int _current = 0;    // the source of that loop
    float _fade = 1.0f;  // 0 to 1 over fadeSeconds
};

}  // namespace brindle
