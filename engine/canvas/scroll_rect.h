#pragma once

#include <glm/glm.hpp>

#include "engine/canvas/pointer_router.h"
#include "engine/canvas/pointer_target.h"
#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/rx/subject.h"

namespace brindle::canvas {

class Canvas;
class RectTransform;

// A content rect moved inside a viewport rect (put a rect Mask on the viewport to clip it). The
// normalised positions run from 0 (content's left or bottom edge at the viewport's) to 1 (right or
// top edge at the viewport's); content no larger than the viewport reads 0 and does not move.
// Drags move the content on the enabled axes, clamped to its bounds; with inertia it glides on
// after release, slowing on real time. At rest Update only checks a velocity of zero.
class ScrollRect : public PointerTarget {
public:
    explicit ScrollRect(PointerRouter& router = PointerRouter::Main(),
                        const core::Clock& clock = core::MainLoop().GetClock())
        : PointerTarget(router), _clock(clock) {}

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // nullptr: this object's rect
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
    glm::vec2 NormalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    // Clamped to 0..1; stops any glide.
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    void SetNormalizedPosition(glm::vec2 value) {
        SetNormalizedPosition(0, value.x);
        SetNormalizedPosition(1, value.y);
    }

    // The normalised position after every move.
    rx::Observable<glm::vec2> OnValueChanged() const { return _onValueChanged.AsObservable(); }

    // `viewport`, or this object's rect when none is set.
    const RectTransform* Viewport() const;

    glm::vec2 Velocity() const { return _velocity; }
    bool IsDragging() const { return _dragging; }

protected:
    friend class PointerRouter;
    void BeginDrag();
    void Drag(glm::vec2 screenDelta);
    void EndDrag();
    void PointerCancelled() override { EndDrag(); }
    void Update() override;

private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    // Moves the content by `delta` canvas units on the enabled axes, clamped; returns the move made.
    glm::vec2 MoveContent(glm::vec2 delta);

    const core::Clock& _clock;
    const Canvas* _canvas = nullptr;
    glm::vec2 _velocity{0.0f};
    glm::vec2 _frameDrag{0.0f};
    bool _dragging = false;
    rx::Subject<glm::vec2> _onValueChanged;
};

}  // namespace brindle::canvas
