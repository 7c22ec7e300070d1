/*
 * Runs the rating window and decides when it may appear. In the window, the buttons change one
 * rating value, and its subscription redraws the stars and the submit button. The opener keeps two
 * stored values, submitted and last prompt time; a milestone level sets a flag, and OpenIfBuffered
 * later spends it. A submit comes back to the opener through OnSubmit and ends the prompts for
 * good.
 */
#include "services/platform/rating_window.h"

#include <algorithm>
#include <chrono>

#include "engine/canvas/button.h"
#include "engine/scene/game_object.h"
#include "services/analytics/pelago_std.h"
#include "services/platform/deployment_config.h"
#include "services/platform/link_opener.h"
#include "state/level.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {

void RatingWindow::Start() {
    if (notNowButton) {
        notNowButton->OnClick().Subscribe([this](const rx::Unit&) { NotNow(); }).AddTo(Lifetime());
    }
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        // Copied into the handler by value, since i moves on: the star at index 2 sets 3.
        const int rating = static_cast<int>(i) + 1;
        stars[i]
            ->OnClick()
            .Subscribe([this, rating](const rx::Unit&) { _rating.SetValue(rating); })
            .AddTo(Lifetime());
    }
    _rating.Subscribe([this](const int& r) { ShowStars(r); }).AddTo(Lifetime());
    if (submitButton)
        submitButton->OnClick().Subscribe([this](const rx::Unit&) { Submit(); }).AddTo(Lifetime());
}

void RatingWindow::ShowStars(int rating) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i] || !stars[i]->targetGraphic) continue;
        // With a rating of 3, indexes 0, 1 and 2 get onStar and the rest offStar; with 0 all are
        // off.
        if (auto* image = dynamic_cast<canvas::Image*>(stars[i]->targetGraphic))
            image->sprite = static_cast<int>(i) < rating ? onStar : offStar;
    }
    // Nothing to submit before a star is chosen: the button says so by its look and takes no press.
    if (!submitButton) return;
    const bool chosen = rating > 0;
    submitButton->interactable = chosen;
    const float alpha = chosen ? 1.0f : UnchosenAlpha;
    if (submitButton->targetGraphic) submitButton->targetGraphic->color.a = alpha;
    if (auto* label = submitButton->Object().GetComponentInChildren<canvas::Text>(true))
        label->color.a = alpha;
}

void RatingWindow::Submit() {
    // This can be called without the button, so it checks the rating itself.
    if (_rating.Value() <= 0) return;
    if (_rating.Value() >= StoreRatingFrom) LinkOpener::Open(DeploymentConfig::Current().storePage);
    if (uiElementGroup) uiElementGroup->TurnOff(TransitionSeconds);
    // Ratings of 1 and 2 get here too, without the store page. NotNow raises nothing, so the
    // prompt may return after the quiet days.
    _onSubmit.OnNext(rx::Unit{});
}

void RatingWindow::NotNow() {
    if (uiElementGroup) uiElementGroup->TurnOff(TransitionSeconds);
}

void RatingWindow::Open() {
    // Clears the previous choice before the window shows, which also disables submit again.
    _rating.SetValue(0);
    if (uiElementGroup) uiElementGroup->TurnOn(TransitionSeconds);
}

void RatingWindowOpener::Start() {
    _haveSubmitted = std::make_unique<WritableBoolProperty>(HaveSubmittedKey, false);
    // With no time stored, the last prompt counts as 50 days ago. That is more than the 14 quiet
    // days, so a new player can be asked at the first milestone.
    _lastPopupTime = std::make_unique<WritableStringProperty>(
        LastPopupTimeKey,
        PelagoStd::DateTimeToString(PelagoStd::Now() - std::chrono::days(FirstLaunchDaysBack)));
    // Armed at most once a run, and only if allowed now: a prompt allowed later waits for a later run.
    if (!CanShowPopup()) return;
    if (ratingWindow) {
        ratingWindow->OnSubmit()
            .Subscribe([this](const rx::Unit&) { _haveSubmitted->SetValue(true); })
            .AddTo(Lifetime());
    }
    Level::NextLevel()
        .Subscribe([this](const int& level) {
            const bool milestone =
                std::find(std::begin(Milestones), std::end(Milestones), level) != std::end(Milestones);
            // Checked again because a prompt shown earlier in this run starts a new quiet time.
            if (milestone && CanShowPopup()) _buffered = true;
        })
        .AddTo(Lifetime());
}

bool RatingWindowOpener::CanShowPopup() const {
    // Before Start there is no stored property to ask, so the answer is no.
    if (!_haveSubmitted || _haveSubmitted->Value()) return false;
    const std::optional<PelagoStd::DateTime> last = PelagoStd::ParseDateTime(_lastPopupTime->Value());
    // A damaged stored time cannot hold the prompt back for ever.
    if (!last) return true;
    // Strictly more: at exactly 14 days the prompt still waits.
    return PelagoStd::Now() - *last > std::chrono::days(QuietDays);
}

void RatingWindowOpener::OpenIfBuffered() {
    if (!_buffered) return;
    // Cleared first, so one milestone gives one prompt however often this is called.
    _buffered = false;
    if (ratingWindow) ratingWindow->Open();
    // The quiet time counts from the showing, so it applies after "not now" as well.
    _lastPopupTime->SetValue(PelagoStd::NowAsString());
}

}  // namespace brindle
