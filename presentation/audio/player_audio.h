#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioSource;
}

namespace brindle {

class PlayerObject;

// The runner's sounds: the fall, a jump (one take of several at random), each landing after the
// first frame, each turn (heard towards the side the runner turned to), and the puff of a costume
// change: `puffDelay` after the rabbit or turtle mode changes (or a run starts as a turtle), when
// the smoke covers the runner. It follows the model, so a run without pictures hears it too. All set
// in the scene.
class PlayerAudio : public scene::Component {
public:
    PlayerObject* playerObject = nullptr;
    audio::AudioSource* audioSource = nullptr;
    audio::AudioSource* puffAudioSource = nullptr;
    AudioClipAsset fallClip;
    AudioClipAsset turnClip;
    std::vector<AudioClipAsset> jumpClips;
    AudioClipAsset landClip;
    AudioClipAsset puffClip;
    float puffDelay = 0.0f;  // seconds of game time    // How far a turn's sound leans to its side, 0 to 1.
    float turnPan = 0.35f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void PuffSoon();

    rx::Subscription _puff;
    glm::ivec2 _before{0, 1};  // the running direction before the last change
    glm::ivec2 _now{0, 1};
};

}  // namespace brindle
