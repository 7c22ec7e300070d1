#pragma once

#include <cstdint>

#include "engine/rx/observable.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace brindle::scene {
class GameObject;
class Transform;
}  // namespace brindle::scene

namespace brindle {

// The screen wipe: an overlay whose mask scales down to close the view and up to open it, on game
// time (on real time when started while game time stands still). Each play returns a stream that
// emits once when the wipe has finished and then ends; a subscriber that comes later gets nothing.
class Transition : public scene::Component {
public:
    explicit Transition(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    scene::GameObject* transitionObject = nullptr;
    scene::Transform* maskTransform = nullptr;
    float transitionTime = 0.35f;

    // Closes the view (mask scale 1 to 0, OutQuart). The overlay stays active afterwards.
    rx::Observable<rx::Unit> PlayTransitionIn();
    // Opens it (mask scale 0 to 1, InQuart), then deactivates the overlay.
    rx::Observable<rx::Unit> PlayTransitionOut();

    bool IsPlaying() const { return _tween.IsActive(); }
    // Ends the running wipe where it was going, now (its stream emits).
    void Finish();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    rx::Observable<rx::Unit> Play(float from, float to, tween::Ease ease, bool deactivateAtEnd);

    tween::TweenManager& _tweens;
    tween::Tween _tween;
    std::uint64_t _plays = 0;
};

}  // namespace brindle
