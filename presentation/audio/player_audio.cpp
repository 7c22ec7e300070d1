#include "presentation/audio/player_audio.h"

#include "engine/audio/scene/audio_source.h"
#include "presentation/player/smoke_animation_player.h"
#include "runner/player_object.h"

namespace brindle {

void PlayerAudio::Start() {
    if (!playerObject || !audioSource) return;
    Player& player = playerObject->Player();
    audio::AudioSource* source = audioSource;

    player.IsDead()
        .Subscribe([this, source](bool dead) {
            if (dead) fallClip.Play(*source);
        })
        .AddTo(Lifetime());
    player.IsJumping()
        .Subscribe([this, source](bool jumping) {
            if (!jumping) return;
            if (const AudioClipAsset* take = PickRandom(jumpClips)) take->Play(*source);
        })
        .AddTo(Lifetime());
    // The value current at subscription is the runner standing at the start, not a landing.
    player.IsJumping()
        .AsObservable()
        .Skip(1)
        .Subscribe([this, source](bool jumping) {
            if (!jumping) landClip.Play(*source);
        })
        .AddTo(Lifetime());
    player.OnTurn().Subscribe([this, source](const rx::Unit&) { turnClip.Play(*source); }).AddTo(Lifetime());
    if (smokeAnimationPlayer && puffAudioSource) {
        audio::AudioSource* puff = puffAudioSource;
        smokeAnimationPlayer->OnItemViewChanged()
            .Subscribe([this, puff](const rx::Unit&) { puffClip.Play(*puff); })
            .AddTo(Lifetime());
    }
}

}  // namespace brindle
