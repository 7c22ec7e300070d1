/*
 * Counts the presses that break the stone, and shows and sounds each one. A press comes from the
 * button into Hit, which lowers the counter, then signals the hit and, at zero, the crash. The
 * renderer listens to both: the counter picks the picture and starts the break shake, the hit
 * signal sends chips and sound. The counter changes before the signal goes out, so hit handlers
 * read the count left after the press.
 */
#include "gems/screens/secret_gem_stone.h"

#include <algorithm>

#include "engine/audio/scene/audio_source.h"
#include "engine/canvas/button.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "gems/screens/stone_break_particles.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

// The stone's shakes: hard, jittery and snapped to whole units, at full strength to the end.
tween::ShakeSettings StoneShake(float strength) {
    tween::ShakeSettings shake;
    shake.strength = {strength, strength, 0.0f};
    shake.vibrato = 30;
    shake.randomness = 10.0f;
    shake.snapping = true;
    shake.fadeOut = false;
    return shake;
}

}  // namespace

// Show does not refill the count; a stone left active at zero would go on ignoring presses.
void SecretGemStone::OnEnable() {
    _hitCounter.SetValue(Hits);
}

void SecretGemStone::Start() {
    if (button) button->OnPointerDown().Subscribe([this](const rx::Unit&) { Hit(); }).AddTo(Lifetime());
}

void SecretGemStone::Show() {
    if (stoneUiElementGroup) stoneUiElementGroup->TurnOn(ShowSeconds);
    StartHintTimer();
}

void SecretGemStone::Hide() {
    if (stoneUiElementGroup) stoneUiElementGroup->TurnOff(0.0f);
    // A timer still pending would otherwise raise the hint after the stone has gone.
    _tutorialObserver.Dispose();
    if (tutorialUiElementGroup) tutorialUiElementGroup->TurnOff(0.0f);
}

void SecretGemStone::StartHintTimer() {
    _tutorialObserver = core::MainLoop().GetTimers().After(core::TimeDomain::Real, HintDelaySeconds, [this] {
        if (tutorialUiElementGroup) tutorialUiElementGroup->TurnOn(HintSeconds);
    });
}

void SecretGemStone::Hit() {
    if (_hitCounter.Value() <= 0) return;
    _hitCounter.SetValue(_hitCounter.Value() - 1);
    _onStoneHit.OnNext(rx::Unit{});
    // Harder with every hit: 20, 30, 40, 50 units.
    const float strength = 10.0f * static_cast<float>(5 - _hitCounter.Value());
    // Ends the running shake first, so that quick presses do not start the next one from a shaken
    // position.
    _shake.Complete();
    _shake = _tweens.ShakePosition(GetTransform(), ShakeSeconds, StoneShake(strength))
                 .SetUpdate(core::TimeDomain::Real);
    StartHintTimer();
    if (tutorialUiElementGroup) tutorialUiElementGroup->TurnOff(HintSeconds);
    if (_hitCounter.Value() == 0) {
        _onStoneCrashed.OnNext(rx::Unit{});
        // Drops the timer restarted above, or the hint would ask for a tap on a broken stone.
        _tutorialObserver.Dispose();
    }
}

void SecretGemStoneRenderer::Start() {
    if (!secretGemStone) return;
    secretGemStone->HitCounter()
        .Subscribe([this](const int& hits) {
            if (hits < 0) return;
            if (image && !stoneSprites.empty()) {
                const int last = static_cast<int>(stoneSprites.size()) - 1;
                // With three sprites, counts 4, 3 and 2 all show index 2, then 1 and 0 follow.
                image->sprite = stoneSprites[static_cast<std::size_t>(std::clamp(hits, 0, last))];
            }
            if (hits == 0) {
                _shake.Complete();
                _shake =
                    _tweens.ShakePosition(GetTransform(), BreakShakeSeconds, StoneShake(BreakShakeStrength))
                        .SetUpdate(core::TimeDomain::Real);
            }
        })
        .AddTo(Lifetime());
    secretGemStone->OnStoneHit()
        .Subscribe([this](const rx::Unit&) {
            if (breakParticle) {
                // With the default sizes the four hits throw 5, 6, 7 and 12 chips: the first
                // leaves 3, so hits is 1 and 5 + 1 - 1 is 5.
                const int hits = SecretGemStone::Hits - secretGemStone->HitCounter().Value();
                breakParticle->Play(secretGemStone->HitCounter().Value() == 0
                                        ? breakParticle->chipsPerBreak
                                        : breakParticle->chipsPerBurst + hits - 1);
            }
            if (!audioSource) return;
            if (const AudioClipAsset* dig = PickRandom(stoneDigClip)) dig->Play(*audioSource);
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
