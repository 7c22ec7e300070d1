/*
 * Puts an asset's settings on a source and plays it, or draws an asset from a list. The settings
 * are written even when there is no clip, so they stay on the source.
 */
#include "presentation/audio/audio_clip_asset.h"

#include "engine/audio/scene/audio_source.h"
#include "engine/random/random.h"

namespace brindle {

void AudioClipAsset::Play(audio::AudioSource& source, float pan) const {
    source.outputAudioMixerGroup = audioMixerGroup;
    source.pitch = pitch;
    source.volume = volume;
    source.reverbZoneMix = reverb;
    source.panStereo = pan;
    if (clip) source.PlayOneShot(*clip);
}

const AudioClipAsset* PickRandom(std::span<const AudioClipAsset> list) {
    // The draw comes before the emptiness check, so an empty list asks for the range 0 to 0 and
    // the index is dropped.
    const int index = random::Random::RangeInt(0, static_cast<int>(list.size()));
    return list.empty() ? nullptr : &list[static_cast<std::size_t>(index)];
}

}  // namespace brindle
