#pragma once

#include "engine/render/scene/animator.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"

namespace brindle::render {
class SpriteRenderer;
}

namespace brindle {

// The puff of smoke that hides a costume change. The puff animation calls ItemViewChange at the
// moment it covers the runner and PuffEnded on its last frame.
class SmokeAnimationPlayer : public scene::Component {
public:
    // Set in the scene.
    render::Animator* animator = nullptr;
    render::SpriteRenderer* puffRenderer = nullptr;  // shown only while a puff plays

    rx::Observable<rx::Unit> OnItemViewChanged() const { return _onItemViewChanged.AsObservable(); }

    void Play();
    void ItemViewChange() { _onItemViewChanged.OnNext(rx::Unit{}); }
    void PuffEnded();

protected:
    void Awake() override;

private:
    render::Animator::ParameterId _smoke = 0;
    rx::Subject<rx::Unit> _onItemViewChanged;
};

}  // namespace brindle
