#pragma once

#include "engine/scene/component.h"
#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioSource;
}

namespace brindle {

class SecretGemAchievementUi;

// The sounds of a reveal: one when the stone breaks open, one when the gem has come out.
class SecretGemstoneRevealSound : public scene::Component {
public:
    // Set in the scene.
    SecretGemAchievementUi* _secretGemAchievementUi = nullptr;
    AudioClipAsset _revealStartSound;
    AudioClipAsset _revealEndSound;
    audio::AudioSource* _audioSource = nullptr;

protected:
    void Start() override;
};

}  // namespace brindle
