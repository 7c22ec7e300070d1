#include "presentation/audio/button_click_sound.h"

#include "engine/audio/scene/audio_source.h"
#include "engine/canvas/button.h"
#include "engine/scene/game_object.h"

namespace brindle {

void ButtonClickSound::Start() {
    auto* button = Object().GetComponent<canvas::Button>();
    if (!button) return;
    if (!_audioSource) _audioSource = Object().GetComponent<audio::AudioSource>();
    if (!_audioSource) return;
    button->OnClick()
        .Subscribe([this](const rx::Unit&) { _audioClipAsset.Play(*_audioSource); })
        .AddTo(Lifetime());
}

}  // namespace brindle
