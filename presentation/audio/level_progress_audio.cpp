/*
 * Turns progress events into one-shot sounds. Start makes the subscriptions, and _starCount links
 * them: each star plays the clip at the count and raises it, and a saved result or leaving the
 * Playing state sets it back to 0.
 */
#include "presentation/audio/level_progress_audio.h"

#include <algorithm>

#include "engine/audio/scene/audio_source.h"
#include "presentation/audio/screen_pan.h"
#include "progress/level_progress_manager.h"
#include "state/game_state.h"

namespace brindle {

void LevelProgressAudio::Start() {
    if (audioSource) {
        LevelProgressManager::OnCollectGem()
            .Subscribe([this](const rx::Unit&) {
                if (const AudioClipAsset* gem = PickRandom(gemClips)) gem->Play(*audioSource);
            })
            .AddTo(Lifetime());
    }
    LevelProgressManager::OnCollectStar()
        .Subscribe([this](const rx::Unit&) {
            // More stars than clips (never in a real stage) repeat the highest rather than go silent.
            if (starAudioSource && !starClip.empty()) {
                // With three clips, counts 0, 1 and 2 pick the clip of the same index and a count
                // of 3 picks index 2 again. The emptiness check above keeps the upper bound from
                // being -1.
                const auto index = static_cast<std::size_t>(
                    std::min<int>(_starCount, static_cast<int>(starClip.size()) - 1));
                starClip[index].Play(*starAudioSource, starPlace ? ScreenPan(*starPlace) : 0.0f);
            }
            // Counted even when nothing was played, so StarCount does not depend on the sounds
            // being set up.
            ++_starCount;
        })
        .AddTo(Lifetime());
    LevelProgressManager::OnStarSaved()
        .Subscribe([this](int saved) {
            if (starAudioSource) (saved < 3 ? starSavedClip : starSavedPerfectClip).Play(*starAudioSource);
            _starCount = 0;
        })
        .AddTo(Lifetime());
    GameState::OnStateExit(GameState::State::Playing)
        .Subscribe([this](GameState::State) { _starCount = 0; })
        .AddTo(Lifetime());
}

}  // namespace brindle
