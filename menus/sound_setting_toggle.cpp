#include "menus/sound_setting_toggle.h"

#include "engine/canvas/toggle.h"
#include "presentation/audio/sound_manager.h"

namespace brindle {

void SoundSettingToggle::Start() {
    if (!soundToggle) return;
    canvas::Toggle* toggle = soundToggle;
    // Both ways: equal values notify nobody, so neither side echoes the other.
    SoundManager::SoundSetting().Subscribe([toggle](bool on) { toggle->SetIsOn(on); }).AddTo(Lifetime());
    toggle->IsOnProperty()
        .Subscribe([](bool on) {
            if (on != SoundManager::SoundSetting().Value()) SoundManager::SetSound(on);
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
