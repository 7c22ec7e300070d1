#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "state/writable_property.h"

namespace brindle::canvas {
class Button;
}
namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

// Asks for a store rating: star buttons, submit (the store page opens for three stars or more; it
// takes a press only once a star is chosen) and not now.
class RatingWindow : public scene::Component {
public:
    static constexpr float TransitionSeconds = 0.3f;
    static constexpr int StoreRatingFrom = 3;
    static constexpr float UnchosenAlpha = 0.4f;  // Submit before a star is chosen

    // Set in the scene.
    pelago::ui::UIElementGroup* uiElementGroup = nullptr;
    canvas::Button* submitButton = nullptr;
    canvas::Button* notNowButton = nullptr;
    canvas::Sprite offStar;
    canvas::Sprite onStar;
    std::vector<canvas::Button*> stars;

    // Raised on every submit, whatever the rating.
    rx::Observable<rx::Unit> OnSubmit() const { return _onSubmit.AsObservable(); }
    const rx::ReadOnlyReactiveProperty<int>& Rating() const { return _rating.AsReadOnly(); }

    void Open();
    // What the buttons do: star i (from 0) rates i + 1; submit (nothing before a star is chosen); not now.
    void SelectStar(int index) { _rating.SetValue(index + 1); }
    void Submit();
    void NotNow();

protected:
    void Start() override;

private:
    void ShowStars(int rating);

    rx::Subject<rx::Unit> _onSubmit;
    rx::ReactiveProperty<int> _rating{0};
};

// Arms the rating prompt when the player reaches a milestone stage and opens it at the next game
// over; never again once submitted, and not within 14 days of the last prompt.
class RatingWindowOpener : public scene::Component {
public:
    static constexpr const char* HaveSubmittedKey = "have_submitted_review";
    static constexpr const char* LastPopupTimeKey = "last_rating_popup_time";
    static constexpr int Milestones[] = {16, 50, 120};
    static constexpr int QuietDays = 14;
    static constexpr int FirstLaunchDaysBack = 50;

    // Set in the scene.
    RatingWindow* ratingWindow = nullptr;

    bool CanShowPopup() const;
    bool IsBuffered() const { return _buffered; }
    void OpenIfBuffered();

protected:
    void Start() override;

private:
    std::unique_ptr<WritableBoolProperty> _haveSubmitted;
    std::unique_ptr<WritableStringProperty> _lastPopupTime;
    bool _buffered = false;
};

}  // namespace brindle
