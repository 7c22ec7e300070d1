/*
 * Keeps the sound switch and applies it to the mixer. The static methods share one setting held by
 * the game session, which Setting makes on the first request. Start subscribes the mixer's fader
 * to it, so SetSound reaches the mixer without knowing any manager.
 */
#include "presentation/audio/sound_manager.h"

#include <memory>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

struct HeldSetting {
    std::unique_ptr<WritableBoolProperty> setting;
};

// Returned by reference so that Setting can fill the pointer and Reset can see whether it is
// empty.
std::unique_ptr<WritableBoolProperty>& Held() {
    return GameSession::Get<HeldSetting>().setting;
}

WritableBoolProperty& Setting() {
    if (!Held()) Held() = std::make_unique<WritableBoolProperty>(SoundManager::SoundSettingKey, true);
    return *Held();
}

}  // namespace

const rx::ReadOnlyReactiveProperty<bool>& SoundManager::SoundSetting() {
    return Setting().AsReadOnly();
}

void SoundManager::SetSound(bool set) {
    Setting().SetValue(set);
    core::LogInfo(set ? "Sound set :: True" : "Sound set :: False");
}

void SoundManager::Reset() {
    // With nothing held there is nothing to refresh: the next reader makes the setting from the
    // store.
    if (!Held()) return;
    // Subscribers stay (a persistent manager's hold on the mixer among them); only the value is read
    // again, as a new process would.
    const WritableBoolProperty stored(SoundSettingKey, true);
    Held()->SetValue(stored.Value());
}

void SoundManager::Awake() {
    (void)Setting();
}

void SoundManager::Start() {
    if (!audioMixerGroup) {
        core::LogWarning(
            "SoundManager::Start(): no audioMixerGroup; set one in the scene so the switch mutes");
        return;
    }
    // The handler keeps a reference to the mixer, so the mixer has to outlive the subscription.
    audio::Mixer& mixer = audioMixerGroup->GetMixer();
    Setting()
        .Subscribe([&mixer](bool on) { mixer.SetFloat(VolumeParameter, on ? OnDecibels : OffDecibels); })
        .AddTo(Lifetime());
}

}  // namespace brindle
