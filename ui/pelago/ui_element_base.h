#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "ui/pelago/animation_curve.h"

namespace brindle::canvas {
class RectTransform;
}

namespace pelago::ui {

class UIElementGroup;

// One visual property driven by a group's progress: the part of the progress inside
// `animatingRange` is stretched to 0..1 and passed through `easeCurve`. Set up on the first frame;
// an element with no group set and none among its ancestors stays inert for good.
class UIElementBase : public brindle::scene::Component {
public:
    UIElementGroup* group = nullptr;
    AnimationCurve easeCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // x < y. An empty window (x >= y) switches the element at x instead of dividing by zero.
    glm::vec2 animatingRange{0.0f, 1.0f};
    brindle::canvas::RectTransform* groupRectTransform = nullptr;
    brindle::canvas::RectTransform* rectTransform = nullptr;

    // The element's local time for a group progress, before the curve.
    float LocalTime(float groupProgress) const;

protected:
    // Once, after the group and rects are known and before the first progress value.
    virtual void OnStart() {}
    // The curved local progress; may leave 0..1.
    virtual void OnProgressChanged(float progress) { (void)progress; }

    void Start() final;

private:
    void OnCurvedProgress(float progress) { OnProgressChanged(easeCurve.Evaluate(LocalTime(progress))); }
};

}  // namespace pelago::ui
