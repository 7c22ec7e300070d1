/*
 * Plays one clip when the reveal screen signals its start and another at its end, through a shared
 * audio source; without the screen or the source, neither is subscribed.
 */
#include "gems/screens/secret_gemstone_reveal_sound.h"

#include "engine/audio/scene/audio_source.h"
#include "gems/screens/secret_gem_reveal.h"

namespace brindle {

void SecretGemstoneRevealSound::Start() {
    if (!_secretGemAchievementUi || !_audioSource) return;
    _secretGemAchievementUi->OnRevealStart()
        .Subscribe([this](const rx::Unit&) { _revealStartSound.Play(*_audioSource); })
        .AddTo(Lifetime());
    _secretGemAchievementUi->OnRevealEnd()
        .Subscribe([this](const rx::Unit&) { _revealEndSound.Play(*_audioSource); })
        .AddTo(Lifetime());
}

}  // namespace brindle
