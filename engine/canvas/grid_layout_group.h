#pragma once

#include <cstddef>
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace brindle::canvas {

// Places the active children of its object in a grid of equal cells, in sibling order, starting at
// `startCorner` and filling rows first (Horizontal) or columns first (Vertical). Each child gets
// anchors at the parent's top-left, the cell's size, and its pivot kept.
//
// The layout is rebuilt on the first frame and in LateUpdate when it is dirty: a setting changed
// through MarkDirty(), or the child count changed. Activating or deactivating a child needs
// MarkDirty(); nothing is recomputed at rest.
class GridLayoutGroup : public scene::Component {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    struct Padding {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    };

    Padding padding;
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void MarkDirty() { _dirty = true; }
    // Lays the children out now.
    void Rebuild();

    // The grid's size in cells after the last rebuild (columns, rows).
    glm::ivec2 GridSize() const { return _gridSize; }

protected:
    void Start() override { Rebuild(); }
    void LateUpdate() override;

private:
    bool _dirty = true;
    std::size_t _childCount = 0;
    glm::ivec2 _gridSize{0};
};

}  // namespace brindle::canvas
