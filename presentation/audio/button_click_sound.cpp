/*
 * Ties the button's clicks to the asset, with the pan worked out anew at each click, so a button
 * that has moved is heard at its new place.
 */
#include "presentation/audio/button_click_sound.h"

#include "engine/audio/scene/audio_source.h"
#include "engine/canvas/button.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/screen_pan.h"

namespace brindle {

void ButtonClickSound::Start() {
    auto* button = Object().GetComponent<canvas::Button>();
    if (!button) return;
    if (!_audioSource) _audioSource = Object().GetComponent<audio::AudioSource>();
    // Without a source nothing is subscribed, so the handler can use it unchecked.
    if (!_audioSource) return;
    button->OnClick()
        .Subscribe([this](const rx::Unit&) { _audioClipAsset.Play(*_audioSource, ScreenPan(Object())); })
        .AddTo(Lifetime());
}

}  // namespace brindle
