#pragma once

#include <vector>

#include "engine/render/handles.h"
#include "engine/render/material.h"
#include "engine/rx/subject.h"
#include "engine/scene/component.h"

namespace brindle::render {
class MeshRenderer;
}

namespace brindle {

// The beat of a flip-book on a quad: each Next() (an animation event of the scene) is one step.
class QuadAnimatorCore : public scene::Component {
public:
    // Set in the scene.
    render::MeshRenderer* targetMesh = nullptr;

    void Next();
    rx::Observable<render::MeshRenderer*> OnNext() const { return _onNext.AsObservable(); }

private:
    rx::Subject<render::MeshRenderer*> _onNext;
};

// A flip-book: every step shows the next picture, round and round.
class QuadAnimator : public scene::Component {
public:
    // Set in the scene.
    bool playing = true;
    QuadAnimatorCore* animatorCore = nullptr;
    std::vector<render::TextureHandle> sprites;

    int Index() const { return _idx; }

protected:
    void Start() override;
    virtual bool AdvancesOnStep() const { return true; }

    int _idx = 0;
    int _count = 0;
    render::PropertyId _mainTexId;
};

// The same pictures, but the picture changes once per screen tap; each step only shows it.
class QuadAnimator_Swapping : public QuadAnimator {
protected:
    void Start() override;
    bool AdvancesOnStep() const override { return false; }
};

}  // namespace brindle
