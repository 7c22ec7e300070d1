#pragma once

#include "engine/scene/component.h"
#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioSource;
}

namespace brindle {

// The click of the button on its own object, heard where the button is across the screen. Without a
// source set in the scene it uses the audio source of its own object.
class ButtonClickSound : public scene::Component {
public:
    AudioClipAsset _audioClipAsset;
    audio::AudioSource* _audioSource = nullptr;

protected:
    void Start() override;
};

}  // namespace brindle
