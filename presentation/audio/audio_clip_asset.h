#pragma once

#include <span>

namespace brindle::audio {
class AudioClip;
class AudioSource;
class MixerGroup;
}  // namespace brindle::audio

namespace brindle {

// A sound effect with the way it is played: the playing code only names the asset and the source.
struct AudioClipAsset {
    const audio::AudioClip* clip = nullptr;
    float pitch = 1.0f;
    float volume = 1.0f;
    float reverb = 1.0f;
    audio::MixerGroup* audioMixerGroup = nullptr;

    // Gives the source the asset's group, pitch, volume and reverb mix and the place between the
    // speakers (-1 left to 1 right: where the screen shows what made the sound), then plays the clip
    // once over whatever the source already plays. An asset without a clip plays nothing.
    void Play(audio::AudioSource& source, float pan = 0.0f) const;
};

// A uniformly random element (the engine's generator, one draw); none from an empty list.
const AudioClipAsset* PickRandom(std::span<const AudioClipAsset> list);

}  // namespace brindle
