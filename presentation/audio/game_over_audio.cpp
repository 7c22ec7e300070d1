/*
 * Plays the clip, centred, through a subscription made once in Start; without a source none is
 * made.
 */
#include "presentation/audio/game_over_audio.h"

#include "engine/audio/scene/audio_source.h"
#include "state/game_state.h"

namespace brindle {

void GameOverAudio::Start() {
    if (!audioSource) return;
    GameState::OnStateEnter(GameState::State::GameOver)
        .Subscribe([this](GameState::State) { gameOverClip.Play(*audioSource); })
        .AddTo(Lifetime());
}

}  // namespace brindle
