/*
 * Turns the tutorial's waiting flag into a pulsing picture: when the flag arrives through the
 * subscription made in Start, Show ends the old pulse, reads the tap at the head of the queue, and
 * either hides the plate or shows it with the sprite chosen by that tap's type.
 */
#include "ui/tutorial/tutorial_tap_hint.h"

#include <glm/vec3.hpp>

#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "track/tap.h"
#include "track/tap_queue.h"
#include "ui/tutorial/tutorial_manager.h"

namespace brindle {

bool TutorialTapHint::IsShown() const {
    return plate && plate->ActiveSelf();
}

void TutorialTapHint::Start() {
    if (plate) plate->SetActive(false);
    TutorialManager::WaitingForTap().Subscribe([this](bool waiting) { Show(waiting); }).AddTo(Lifetime());
}

void TutorialTapHint::Show(bool waiting) {
    // Ended before the early return too, so an endless pulse does not go on scaling a hidden
    // plate.
    _pulse.Kill(false);
    const Tap* head = TapQueue::Head().Value();
    if (!waiting || !head || !plate || !marker) {
        if (plate) plate->SetActive(false);
        return;
    }
    if (dynamic_cast<const JumpTap*>(head))
        marker->sprite = jumpSprite;
    else if (dynamic_cast<const LeftTap*>(head))
        marker->sprite = leftSprite;
    else
        marker->sprite = rightSprite;
    plate->SetActive(true);
    scene::Transform& t = plate->GetTransform();
    t.SetLocalScale(glm::vec3(1.0f));
    // Real time: the game's own clock stands still while it waits.
    _pulse = tween::TweenManager::Main()
                 .Scale(t, pulseScale, pulseSeconds)
                 .SetEase(tween::Ease::InOutSine)
                 .SetLoops(-1, tween::LoopType::Yoyo)
                 .SetUpdate(core::TimeDomain::Real)
                 .SetTarget(*plate);
}

}  // namespace brindle
