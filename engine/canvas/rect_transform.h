#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace brindle::scene {
class Transform;
}

namespace brindle::canvas {

class Canvas;

// A rectangle in canvas units: x to the right, y up, origin at the canvas' lower-left corner.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The scale part of the hierarchy, as an axis-aligned map from layout rects to display rects: local
// scales shrink or grow a subtree about each object's pivot (the wipe's mask, scale elements).
// Rotation is not applied to UI.
struct DisplayMap {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
    Rect Apply(const Rect& r) const { return {Apply(r.min), r.size * scale}; }
};

// Where an object sits inside its parent's rectangle. The rect is recomputed only when this object's
// values, its parent's rect or its canvas' size changed since the last read; at rest a read costs one
// version check per ancestor. The parent rect is looked up again when the object's own parent
// changes; moving a plain (rect-less) object in between does not count as that.
class RectTransform : public scene::Component {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }

    void SetAnchorMin(glm::vec2 v) { Set(_anchorMin, v); }
    void SetAnchorMax(glm::vec2 v) { Set(_anchorMax, v); }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        Set(_anchorMin, min);
        Set(_anchorMax, max);
    }
    void SetPivot(glm::vec2 v) { Set(_pivot, v); }
    void SetAnchoredPosition(glm::vec2 v) { Set(_anchoredPosition, v); }
    void SetSizeDelta(glm::vec2 v) { Set(_sizeDelta, v); }
    // Anchors at both corners of the parent and no offsets: fills the parent.
    void Stretch();

    // In canvas units, without the local scales of this object and its ancestors.
    const Rect& GetRect() const;
    glm::vec2 Size() const { return GetRect().size; }
    glm::vec2 PivotPoint() const { return GetRect().min + _pivot * GetRect().size; }

    // The display map of this object and its subtree (its own scale included), given its parent's.
    DisplayMap Map(const DisplayMap& parent) const;

    // The nearest RectTransform above this one, or nullptr at the root of a canvas.
    RectTransform* ParentRect() const;

private:
    void Set(glm::vec2& field, glm::vec2 value) {
        if (field == value) return;
        field = value;
        _dirty = true;
    }
    void Resolve() const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};

    // Layout cache. `_version` changes whenever `_rect` does, so children notice.
    mutable Rect _rect;
    mutable std::uint64_t _version = 0;
    mutable std::uint64_t _parentVersion = 0;
    mutable bool _dirty = true;
    mutable bool _resolved = false;
    mutable const scene::Transform* _parentTransform = nullptr;
    mutable RectTransform* _parentRect = nullptr;
    mutable Canvas* _canvas = nullptr;
};

}  // namespace brindle::canvas
