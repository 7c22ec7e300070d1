#pragma once

#include "engine/scene/component.h"
#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioSource;
}

namespace brindle {

// The chime of a perfect tap, a step up the scale for each perfect tap in a row, so a run of them
// climbs; the first imperfect tap starts it at the bottom again.
class TapTimingAudio : public scene::Component {
public:
    // Set in the scene.
    audio::AudioSource* audioSource = nullptr;
    AudioClipAsset perfectClip;

    // The pitch of the `streak`-th perfect tap in a row (1 for the first).
    static float PitchFor(int streak);

protected:
    void Awake() override;
};

}  // namespace brindle
