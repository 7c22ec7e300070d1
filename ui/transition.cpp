#include "ui/transition.h"

#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/rx/subject.h"
#include "engine/scene/game_object.h"

namespace brindle {

void Transition::Start() {
    if (transitionObject) transitionObject->SetActive(false);
}

// The tween's callback holds this component.
void Transition::OnDestroy() {
    _tween.Kill();
}

void Transition::Finish() {
    if (_tween.IsActive()) _tween.Complete();
}

rx::Observable<rx::Unit> Transition::PlayTransitionIn() {
    return Play(1.0f, 0.0f, tween::Ease::OutQuart, false);
}

rx::Observable<rx::Unit> Transition::PlayTransitionOut() {
    return Play(0.0f, 1.0f, tween::Ease::InQuart, true);
}

rx::Observable<rx::Unit> Transition::Play(float from, float to, tween::Ease ease, bool deactivateAtEnd) {
    // The latest play owns the overlay: counted before the running wipe is finished, so an opening
    // wipe cut short cannot hide the overlay of the closing one that replaces it.
    const std::uint64_t play = ++_plays;
    // A wipe still running is finished first, so whoever waits on it is not left waiting forever.
    if (_tween.IsActive()) _tween.Complete();
    if (!deactivateAtEnd && transitionObject) transitionObject->SetActive(true);

    auto done = std::make_shared<rx::Subject<rx::Unit>>();
    rx::Observable<rx::Unit> stream = done->AsObservable();
    if (maskTransform) {
        maskTransform->SetLocalScale(glm::vec3(from));
        _tween = _tweens.Scale(*maskTransform, to, transitionTime);
    } else {
        core::LogWarning("Transition::Play(): no maskTransform set; the wipe only waits its time");
        _tween = _tweens.To([] { return 0.0f; }, [](float) {}, 1.0f, transitionTime);
    }
    // On game time, so a stalled game holds the wipe too; but one started while game time stands
    // still (a run left from its pause) would never finish on it.
    const bool stopped = core::MainLoop().GetClock().TimeScale() == 0.0f;
    _tween.SetEase(ease)
        .SetUpdate(stopped ? core::TimeDomain::Real : core::TimeDomain::Game)
        .OnComplete([this, done, deactivateAtEnd, play]() mutable {
            std::shared_ptr<rx::Subject<rx::Unit>> subject = std::move(done);
            if (!subject) return;
            subject->OnNext({});
            // Destroying the subject ends its subscriptions: a one-shot stream.
            subject.reset();
            // Unless a subscriber has already started the next wipe.
            if (deactivateAtEnd && play == _plays && transitionObject) transitionObject->SetActive(false);
        });
    return stream;
}

}  // namespace brindle
