#pragma once

#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"

namespace brindle::audio {
class MixerGroup;
}

namespace brindle {

// The one sound switch of the game. The setting is the game session's and persisted; while it is off the
// mixer's exposed "volume" (the master fader) sits at -80 dB, which silences every group under it.
class SoundManager : public scene::Component {
public:
    static constexpr const char* SoundSettingKey = "sound_setting";
    static constexpr const char* VolumeParameter = "volume";
    static constexpr float OnDecibels = 0.0f;
    static constexpr float OffDecibels = -80.0f;

    // A group of the mixer whose "volume" the setting drives. Set in the scene.
    audio::MixerGroup* audioMixerGroup = nullptr;

    // Greets with the stored value, then reports every change. Readers that come before the first
    // manager (a test, a gem condition) get the stored value too: the setting is made on first use.
    static const rx::ReadOnlyReactiveProperty<bool>& SoundSetting();
    // Stores the choice and logs "Sound set :: True" or "Sound set :: False".
    static void SetSound(bool set);

    // Reads the setting from the preference store again, as a new process would; its subscribers
    // stay. For tests on a fresh data directory.
    static void Reset();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace brindle
