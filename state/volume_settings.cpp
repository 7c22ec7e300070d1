/*
 * Keeps the two volumes in range and converts a volume to a mixer gain. Stored values are clamped
 * once when the register is made and new ones in the setters, so readers of either property see 0
 * to Max.
 */
#include "state/volume_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

// Works on the property after it has loaded; setting the clamped value also writes it to the
// store, so a stored 130 is logged once and then kept as 100.
void ClampStored(WritableIntProperty& property, const char* key) {
    const int stored = property.Value();
    const int valid = std::clamp(stored, 0, VolumeSettings::Max);
    if (valid == stored) return;
    core::LogWarning(std::string("VolumeSettings: stored \"") + key + "\" " + std::to_string(stored) +
                     " is out of range; using " + std::to_string(valid));
    property.SetValue(valid);
}

struct Registers {
    WritableIntProperty music{VolumeSettings::MusicKey, VolumeSettings::Max};
    WritableIntProperty effects{VolumeSettings::EffectsKey, VolumeSettings::Max};

    Registers() {
        ClampStored(music, VolumeSettings::MusicKey);
        ClampStored(effects, VolumeSettings::EffectsKey);
    }
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

const rx::ReadOnlyReactiveProperty<int>& VolumeSettings::Music() {
    return Instance().music.AsReadOnly();
}

const rx::ReadOnlyReactiveProperty<int>& VolumeSettings::Effects() {
    return Instance().effects.AsReadOnly();
}

void VolumeSettings::SetMusic(int volume) {
    Instance().music.SetValue(std::clamp(volume, 0, Max));
}

void VolumeSettings::SetEffects(int volume) {
    Instance().effects.SetValue(std::clamp(volume, 0, Max));
}

float VolumeSettings::GainDb(int volume) {
    // The logarithm of 0 is minus infinity, so silence needs a fixed value.
    if (volume <= 0) return -80.0f;
    // Volume 10 gives -20 dB and volume 1 gives -40 dB. Anything above Max counts as Max, so the
    // gain never rises above 0.
    return 20.0f * std::log10(static_cast<float>(std::min(volume, Max)) / static_cast<float>(Max));
}

}  // namespace brindle
