/*
 * Turns the credits group on and off, and announces a finished close through a real-time timer
 * that runs as long as the turn-off.
 */
#include "services/platform/credits_button.h"

#include "engine/canvas/button.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {

void CreditsButton::Start() {
    if (button) button->OnClick().Subscribe([this](const rx::Unit&) { Open(); }).AddTo(Lifetime());
}

void CreditsButton::Open() {
    // Reopened while closing: the pending close no longer applies.
    _closeTimer.Dispose();
    if (creditsUiGroup) creditsUiGroup->TurnOn(OpenSeconds);
}

void CreditsButton::Close() {
    // A second call during the wait neither restarts the timer nor raises the event twice.
    if (!creditsUiGroup || _closeTimer.IsActive()) return;
    if (!creditsUiGroup->IsOn() && !creditsUiGroup->IsTransitioning()) return;
    creditsUiGroup->TurnOff(CloseSeconds);
    _closeTimer =
        _loop.GetTimers().After(core::TimeDomain::Real, CloseSeconds, [] { OnCloseCredits.Invoke(); });
}

}  // namespace brindle
