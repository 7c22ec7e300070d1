#include "presentation/audio/player_audio.h"

#include "engine/audio/scene/audio_source.h"
#include "engine/core/frame_loop.h"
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
    player.Direction()
        .Subscribe([this](glm::ivec2 direction) {
            _before = _now;
            _now = direction;
        })
        .AddTo(Lifetime());
    // The direction has changed when the turn is announced: its side is the sign of the cross
    // product of the old and the new, positive for a turn to the left.
    player.OnTurn()
        .Subscribe([this, source](const rx::Unit&) {
            const int cross = _before.x * _now.y - _before.y * _now.x;
            turnClip.Play(*source, cross > 0 ? -turnPan : cross < 0 ? turnPan : 0.0f);
        })
        .AddTo(Lifetime());
    // A run that starts as a turtle puts the shell on under a puff at once; later changes of
    // either mode each take one.
    if (player.IsTurtle().Value()) PuffSoon();
    for (const auto& mode : {player.IsTurtle(), player.IsRabbit()})
        mode.AsObservable().Skip(1).Subscribe([this](const bool&) { PuffSoon(); }).AddTo(Lifetime());
}

void PlayerAudio::OnDestroy() {
    _puff.Dispose();
}

void PlayerAudio::PuffSoon() {
    if (!puffAudioSource || playerObject->Player().IsDead().Value()) return;
    // One puff hides any changes that come while it is on its way.
    if (_puff.IsActive()) return;
    _puff = core::MainLoop().GetTimers().After(core::TimeDomain::Game, puffDelay, [this] {
        if (!playerObject->Player().IsDead().Value()) puffClip.Play(*puffAudioSource);
    });
}

}  // namespace brindle
