#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioSource;
}

namespace brindle {

class PlayerObject;
class SmokeAnimationPlayer;

// The runner's sounds: the fall, a jump (one take of several at random), each landing after the
// first frame, each turn, and the puff of a costume change. All set in the scene.
class PlayerAudio : public scene::Component {
public:
    PlayerObject* playerObject = nullptr;
    audio::AudioSource* audioSource = nullptr;
    audio::AudioSource* puffAudioSource = nullptr;
    SmokeAnimationPlayer* smokeAnimationPlayer = nullptr;
    AudioClipAsset fallClip;
    AudioClipAsset turnClip;
    std::vector<AudioClipAsset> jumpClips;
    AudioClipAsset landClip;
    AudioClipAsset puffClip;

protected:
    void Start() override;
};

}  // namespace brindle
