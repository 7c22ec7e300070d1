#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioSource;
}
namespace brindle::scene {
class GameObject;
}

namespace brindle {

// The sounds of a run's progress: gem pieces, the stars in the order they are picked up (each run
// starts again at the first, each heard where the HUD shows it), and the chime of a cleared stage, a
// brighter one for all three stars.
class LevelProgressAudio : public scene::Component {
public:
    audio::AudioSource* audioSource = nullptr;
    audio::AudioSource* starAudioSource = nullptr;
    std::vector<AudioClipAsset> gemClips;
    // One per star of a run, in order; at least three.
    std::vector<AudioClipAsset> starClip;
    AudioClipAsset starSavedClip;
    AudioClipAsset starSavedPerfectClip;
    // Where a picked-up star goes on the screen (the HUD's star slots): its sound is heard there.
    const scene::GameObject* starPlace = nullptr;

    int StarCount() const { return _starCount; }

protected:
    void Start() override;

private:
    int _starCount = 0;
};

}  // namespace brindle
