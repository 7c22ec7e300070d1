/*
 * Keeps mixer group levels in step with two volume settings, one for the music group and one for
 * each group in the effects array.
 */
#include "presentation/audio/mixer_volumes.h"

#include <algorithm>

#include "engine/audio/mixer.h"
#include "state/volume_settings.h"

namespace brindle {
namespace {

void Apply(const MixerVolumes::Group& g, int volume) {
    if (g.group == nullptr) return;
    // Decibels add, so the player's gain shifts the mixed level, and the sum is held at MinDb or
    // above. A volume of 0 or less goes straight to MinDb without asking GainDb.
    g.group->SetVolumeDb(volume <= 0
                             ? audio::Mixer::MinDb
                             : std::max(audio::Mixer::MinDb, g.mixedDb + VolumeSettings::GainDb(volume)));
}

}  // namespace

void MixerVolumes::Start() {
    VolumeSettings::Music().Subscribe([this](const int& volume) { Apply(music, volume); }).AddTo(Lifetime());
    VolumeSettings::Effects()
        .Subscribe([this](const int& volume) {
            for (const Group& g : effects) Apply(g, volume);
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
