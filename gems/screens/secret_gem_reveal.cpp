/*
 * Plays the ceremony for each gem the manager hands out. An announcement opens the group and shows
 * the stone; its crash starts a flash, and the end of the flash swaps the stone for the info
 * window. Hiding that window publishes an event on which the manager is asked for the next gem,
 * and a null gem closes the group. The timer and tweens set up here run on real time, so they do
 * not depend on game time advancing.
 */
#include "gems/screens/secret_gem_reveal.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "gems/screens/gem_widgets.h"
#include "gems/screens/secret_gem_stone.h"
#include "gems/secret_gem.h"
#include "gems/secret_gem_manager.h"
#include "ui/pelago/ui_element_group.h"
#include "ui/portrait_placement.h"

namespace brindle {

void SecretGemInfoUi::Start() {
    if (elementsObject) elementsObject->SetActive(false);
}

void SecretGemInfoUi::Show(const SecretGem& gem) {
    _showing = true;
    // Switched on first: a layout that follows the window's shape takes its place then, and the
    // gem's home is that place.
    if (elementsObject) elementsObject->SetActive(true);
    // Has to be read before the gem is moved to the centre below, or its home would be the centre.
    const glm::vec2 home = gemTransform ? gemTransform->AnchoredPosition() : glm::vec2(0.0f);
    // Undoes the last Hide, which shrinks the picture to nothing.
    if (gemImage) gemImage->GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (gemTransform) gemTransform->SetAnchoredPosition({0.0f, 0.0f});
    if (gem.data) {
        if (gemImage) gemImage->Fetch(gem.data->sprite);
        if (gemText) gemText->FetchText(gem.data->gemName, gem.data->condition);
        if (backlight) backlight->color = gem.data->lightColor;
    }
    if (backlight) backlight->Object().SetActive(true);
    _infoTimer = core::MainLoop().GetTimers().After(core::TimeDomain::Real, InfoDelaySeconds, [this, home] {
        if (infoGroup) infoGroup->TurnOn(InfoSeconds);
        if (!gemTransform) return;
        canvas::RectTransform* rect = gemTransform;
        // From the centre to its home, which moves when the window turns on its side mid-rise.
        const auto* placement = rect->Object().GetComponent<PortraitPlacement>();
        // Evaluated at every step of the rise rather than once, so a change of layout bends the
        // path to the new home. With a home at y = 200, a rise of 0.5 puts the gem at 100.
        auto homeY = [placement, home] {
            if (!placement) return home.y;
            return (placement->ShowsPortrait() ? placement->portrait : placement->wide).position.y;
        };
        _rise = 0.0f;
        _move = _tweens
                    .To([this] { return _rise; },
                        [this, rect, homeY](float rise) {
                            _rise = rise;
                            rect->SetAnchoredPosition({rect->AnchoredPosition().x, homeY() * rise});
                        },
                        1.0f, InfoSeconds)
                    .SetEase(tween::Ease::OutQuad)
                    .SetUpdate(core::TimeDomain::Real)
                    .SetTarget(Object());
    });
}

void SecretGemInfoUi::Hide() {
    if (!_showing) return;
    _showing = false;
    // Closing within the delay would otherwise let the timer turn the info group on after the
    // window is gone.
    _infoTimer.Dispose();
    if (gemImage) {
        _scale = _tweens.Scale(gemImage->GetTransform(), 0.0f, HideSeconds)
                     .SetEase(tween::Ease::InBack)
                     .SetUpdate(core::TimeDomain::Real)
                     .OnComplete([this] {
                         // Switched off before the event goes out: a subscriber that shows another
                         // gem at once switches these elements on again, and the reverse order
                         // would hide them.
                         if (elementsObject) elementsObject->SetActive(false);
                         _onInfoDone.OnNext(rx::Unit{});
                     });
    } else {
        // With no picture to shrink there is nothing to wait for, but the event must still come,
        // or the queue would stop at this gem.
        _onInfoDone.OnNext(rx::Unit{});
    }
    if (backlight) backlight->Object().SetActive(false);
    if (infoGroup) infoGroup->TurnOff(HideSeconds);
}

void SecretGemAchievementUi::Start() {
    if (highlight) highlight->color.a = 0.0f;
    SecretGemManager::OnGetSecretGem().Subscribe([this](SecretGem* gem) { Announce(gem); }).AddTo(Lifetime());
    if (infoUi)
        infoUi->OnInfoDone()
            .Subscribe([](const rx::Unit&) { SecretGemManager::FetchNext(); })
            .AddTo(Lifetime());
}

void SecretGemAchievementUi::Announce(SecretGem* gem) {
    if (!gem) {
        // Null is the signal that no gem is left to present, not an error.
        _phase = Phase::Closed;
        gemAchieved = nullptr;
        if (uiElementGroup) uiElementGroup->TurnOff(CloseSeconds);
        return;
    }
    gemAchieved = gem;
    _phase = Phase::Stone;
    if (uiElementGroup) uiElementGroup->TurnOn(OpenSeconds);
    if (!secretGemStone) {
        Highlight();
        return;
    }
    secretGemStone->Show();
    // First() limits this to one flash per announcement, however often the stone reports a crash.
    _crashed = secretGemStone->OnStoneCrashed().First().Subscribe([this](const rx::Unit&) { Highlight(); });
}

void SecretGemAchievementUi::Highlight() {
    _phase = Phase::Flash;
    _onRevealStart.OnNext(rx::Unit{});
    // The tween callbacks capture this local copy, so they keep to the image that was set when the
    // flash began.
    canvas::Image* image = highlight;
    _flash = _tweens.CreateSequence();
    _flash.AppendInterval(0.5f);
    if (image) {
        _flash.Append(
            _tweens
                .To([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 1.0f, 0.2f)
                .SetEase(tween::Ease::InExpo));
    } else {
        // Keeps the timing equal without an image: 0.5 + 0.2 + 0.3, so Reveal comes after 1 second
        // either way.
        _flash.AppendInterval(0.2f);
    }
    _flash.AppendInterval(0.3f);
    _flash.AppendCallback([this] { Reveal(); });
    _flash.SetUpdate(core::TimeDomain::Real).SetTarget(Object());
}

void SecretGemAchievementUi::Reveal() {
    _phase = Phase::Info;
    _onRevealEnd.OnNext(rx::Unit{});
    // The stone leaves and the info arrives while the highlight is at full alpha; only then does
    // it fade, over 0.7 seconds, so the exchange happens behind it.
    if (secretGemStone) secretGemStone->Hide();
    if (infoUi && gemAchieved) infoUi->Show(*gemAchieved);
    if (canvas::Image* image = highlight) {
        _fadeOut =
            _tweens
                .To([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0.0f, 0.7f)
                .SetEase(tween::Ease::InQuint)
                .SetUpdate(core::TimeDomain::Real)
                .SetTarget(Object());
    }
}

}  // namespace brindle
