/*
 * Scrolls by rewriting the content's anchored position, for drags, for the glide after release and
 * for directly set normalised positions. Drags and the glide share MoveContent, which clamps the
 * step and returns the distance really covered. While a drag lasts, Update turns those distances
 * into a smoothed velocity; after EndDrag it spends that velocity as the glide.
 */
#include "engine/canvas/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"

namespace brindle::canvas {
namespace {

constexpr float StopSpeed = 1.0f;  // canvas units per second

}  // namespace

const RectTransform* ScrollRect::Viewport() const {
    return viewport ? viewport : Object().GetComponent<RectTransform>();
}

float ScrollRect::NormalizedPosition(int axis) const {
    const RectTransform* view = Viewport();
    if (!content || !view) return 0.0f;
    const Rect& c = content->GetRect();
    const Rect& v = view->GetRect();
    const float hidden = c.size[axis] - v.size[axis];
    // Content that fits leaves nothing to scroll, and this also keeps the division below from
    // meeting zero.
    if (hidden <= 0.0f) return 0.0f;
    // With the view's min at 0, its size 100 and content of size 300 starting at -150, hidden is
    // 200 and the result 0.75.
    return (v.min[axis] - c.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    _velocity[axis] = 0.0f;
    const RectTransform* view = Viewport();
    if (!content || !view || !std::isfinite(value)) return;
    const Rect& c = content->GetRect();
    const Rect& v = view->GetRect();
    const float hidden = c.size[axis] - v.size[axis];
    if (hidden <= 0.0f) return;
    const float wantedMin = v.min[axis] - std::clamp(value, 0.0f, 1.0f) * hidden;
    glm::vec2 position = content->AnchoredPosition();
    // Shifting by the gap between wanted and current edge works for any anchors and pivot, since
    // the rect follows its anchored position one for one.
    position[axis] += wantedMin - c.min[axis];
    content->SetAnchoredPosition(position);
    _onValueChanged.OnNext(NormalizedPosition());
}

glm::vec2 ScrollRect::MoveContent(glm::vec2 delta) {
    const RectTransform* view = Viewport();
    if (!content || !view) return glm::vec2(0.0f);
    const Rect& c = content->GetRect();
    const Rect& v = view->GetRect();
    glm::vec2 moved(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const float hidden = c.size[axis] - v.size[axis];
        if (hidden <= 0.0f) continue;
        // The content's min edge stays within [view min - hidden, view min].
        const float target = std::clamp(c.min[axis] + delta[axis], v.min[axis] - hidden, v.min[axis]);
        // Can be shorter than asked: an edge at -5 pushed by 20 towards a view min of 0 moves only
        // 5.
        moved[axis] = target - c.min[axis];
    }
    if (moved != glm::vec2(0.0f)) {
        content->SetAnchoredPosition(content->AnchoredPosition() + moved);
        _onValueChanged.OnNext(NormalizedPosition());
    }
    return moved;
}

void ScrollRect::BeginDrag() {
    _dragging = true;
    _velocity = glm::vec2(0.0f);
    _frameDrag = glm::vec2(0.0f);
    _canvas = nullptr;
    for (scene::GameObject* o = &Object(); o && !_canvas; o = o->Parent())
        _canvas = o->GetComponent<Canvas>();
}

void ScrollRect::Drag(glm::vec2 screenDelta) {
    if (!_dragging) return;
    // At a scale factor of 2, a drag of 20 pixels down becomes -10 canvas units.
    const float k = _canvas ? _canvas->ScaleFactor() : 1.0f;
    // Screen y runs down, canvas y up.
    const glm::vec2 delta(screenDelta.x / k, -screenDelta.y / k);
    // Several drags can arrive within one frame, so they are summed until Update divides by the
    // frame time.
    _frameDrag += MoveContent(delta);
}

void ScrollRect::EndDrag() {
    if (!_dragging) return;
    _dragging = false;
    if (!inertia) _velocity = glm::vec2(0.0f);
}

void ScrollRect::Update() {
    const float dt = _clock.UnscaledDeltaTime();
    if (_dragging) {
        // At 1/60 s the new speed weighs about a sixth, and from 0.1 s on it replaces the old one.
        // Holding the pointer still feeds in zeros, so a pause before release drains the glide.
        if (dt > 0.0f) _velocity = glm::mix(_velocity, _frameDrag / dt, std::min(1.0f, dt * 10.0f));
        _frameDrag = glm::vec2(0.0f);
        return;
    }
    if (_velocity == glm::vec2(0.0f) || dt <= 0.0f) return;
    // Raising the rate to the frame time makes the slowdown independent of frame rate: two
    // half-second steps at 0.135 leave 0.135, as one full second does.
    _velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    const glm::vec2 moved = MoveContent(_velocity * dt);
    for (int axis = 0; axis < 2; ++axis) {
        // Hitting an edge, or too slow to see, ends the glide on that axis.
        if (std::abs(_velocity[axis]) < StopSpeed || moved[axis] == 0.0f) _velocity[axis] = 0.0f;
    }
}

}  // namespace brindle::canvas
