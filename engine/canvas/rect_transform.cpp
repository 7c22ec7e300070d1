#include "engine/canvas/rect_transform.h"

#include "engine/canvas/canvas.h"
#include "engine/scene/game_object.h"

namespace brindle::canvas {
namespace {

// One counter for every rect, so a version never repeats after a parent change.
std::uint64_t NextVersion() {
    static std::uint64_t counter = 0;
    return ++counter;
}

}  // namespace

void RectTransform::Stretch() {
    SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    SetAnchoredPosition(glm::vec2(0.0f));
    SetSizeDelta(glm::vec2(0.0f));
}

void RectTransform::Resolve() const {
    const scene::Transform* parent = GetTransform().Parent();
    if (_resolved && parent == _parentTransform) return;
    _resolved = true;
    _parentTransform = parent;
    _parentRect = nullptr;
    // Objects without a rect in between are passed through.
    for (const scene::Transform* t = parent; t; t = t->Parent()) {
        if (auto* rt = t->Object().GetComponent<RectTransform>()) {
            _parentRect = rt;
            break;
        }
    }
    _canvas = _parentRect ? nullptr : Object().GetComponent<Canvas>();
    _dirty = true;
}

RectTransform* RectTransform::ParentRect() const {
    Resolve();
    return _parentRect;
}

const Rect& RectTransform::GetRect() const {
    Resolve();
    if (_canvas) {
        // The root of a canvas is the screen; compare values, since the screen has no version.
        const Rect root = _canvas->RootRect();
        if (_dirty || root != _rect) {
            _rect = root;
            _version = NextVersion();
            _dirty = false;
        }
        return _rect;
    }
    Rect parent;
    std::uint64_t parentVersion = 0;
    if (_parentRect) {
        parent = _parentRect->GetRect();
        parentVersion = _parentRect->_version;
    }
    if (!_dirty && parentVersion == _parentVersion) return _rect;

    const glm::vec2 lo = parent.min + _anchorMin * parent.size;
    const glm::vec2 hi = parent.min + _anchorMax * parent.size;
    const glm::vec2 size = hi - lo + _sizeDelta;
    const glm::vec2 pivotPoint = lo + (hi - lo) * _pivot + _anchoredPosition;
    _rect = {pivotPoint - _pivot * size, size};
    _parentVersion = parentVersion;
    _version = NextVersion();
    _dirty = false;
    return _rect;
}

DisplayMap RectTransform::Map(const DisplayMap& parent) const {
    const glm::vec3& local = GetTransform().LocalScale();
    const glm::vec2 scale(local.x, local.y);
    if (scale == glm::vec2(1.0f)) return parent;
    // Scaling about the pivot: p -> P + s (p - P), then the parent's map.
    const glm::vec2 p = PivotPoint();
    return {parent.scale * scale, parent.offset + parent.scale * p * (glm::vec2(1.0f) - scale)};
}

}  // namespace brindle::canvas
