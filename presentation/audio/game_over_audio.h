#pragma once

#include "engine/scene/component.h"
#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioSource;
}

namespace brindle {

// The sting of every entry into the game-over state.
class GameOverAudio : public scene::Component {
public:
    audio::AudioSource* audioSource = nullptr;
    AudioClipAsset gameOverClip;

protected:
    void Start() override;
};

}  // namespace brindle
