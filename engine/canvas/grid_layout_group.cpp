/*
 * Computes a grid's columns and rows from the child count and the constraint, then writes anchors,
 * size and position into each child's RectTransform. LateUpdate calls Rebuild only when the dirty
 * flag is set or the child count differs from the one last laid out. Rebuild makes two passes over
 * the children, first to count and then to place, and both must skip the same ones or indices
 * would run past the grid.
 */
#include "engine/canvas/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"

namespace brindle::canvas {

void GridLayoutGroup::LateUpdate() {
    if (_dirty || Object().ChildCount() != _childCount) Rebuild();
}

void GridLayoutGroup::Rebuild() {
    // Cleared before the early returns, so a grid that can't be laid out isn't retried each frame.
    _dirty = false;
    scene::GameObject& self = Object();
    _childCount = self.ChildCount();
    const auto* own = self.GetComponent<RectTransform>();
    if (!own) return;

    int count = 0;
    for (std::size_t i = 0; i < _childCount; ++i) {
        const scene::GameObject& child = self.Child(i);
        if (child.ActiveSelf() && child.GetComponent<RectTransform>()) ++count;
    }
    if (count == 0) {
        _gridSize = glm::ivec2(0);
        return;
    }

    const glm::vec2 pitch = cellSize + spacing;
    const int fixed = std::max(1, constraintCount);
    int columns = 1;
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        // Rounds up: 7 children in 3 columns need 3 rows.
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = (count + rows - 1) / rows;
    } else {
        const glm::vec2 room =
            own->Size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
        const auto fit = [](float space, float step) {
            // Callers add one spacing to the room because n cells have only n - 1 gaps: width 320
            // with cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps
            // rounding error from losing a cell that just fits.
            return step > 0.0f ? std::max(1, static_cast<int>(std::floor((space + 1e-3f) / step))) : 1;
        };
        if (startAxis == Axis::Horizontal) {
            columns = fit(room.x + spacing.x, pitch.x);
            rows = (count + columns - 1) / columns;
        } else {
            rows = fit(room.y + spacing.y, pitch.y);
            columns = (count + rows - 1) / rows;
        }
    }
    // A grid with fewer children than one line holds is only as long as the children.
    if (startAxis == Axis::Horizontal) {
        // Matters for mirrored corners: 2 children in 5 columns from the right would otherwise
        // land in columns 4 and 3 instead of 1 and 0.
        columns = std::min(columns, count);
    } else {
        rows = std::min(rows, count);
    }
    _gridSize = {columns, rows};

    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    int index = 0;
    for (std::size_t i = 0; i < _childCount; ++i) {
        scene::GameObject& child = self.Child(i);
        auto* rt = child.GetComponent<RectTransform>();
        if (!child.ActiveSelf() || !rt) continue;
        int column = startAxis == Axis::Horizontal ? index % columns : index / rows;
        int row = startAxis == Axis::Horizontal ? index / columns : index % rows;
        ++index;
        if (fromRight) column = columns - 1 - column;
        if (fromBottom) row = rows - 1 - row;
        // Top-left corner of the cell, measured from the parent's top-left, y up.
        const float left = padding.left + static_cast<float>(column) * pitch.x;
        const float top = padding.top + static_cast<float>(row) * pitch.y;
        const glm::vec2 pivot = rt->Pivot();
        rt->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
        rt->SetSizeDelta(cellSize);
        // The position is that of the pivot: a centred pivot in a 100 unit cell at left 100, top 0
        // gives (150, -50).
        rt->SetAnchoredPosition({left + pivot.x * cellSize.x, -top - (1.0f - pivot.y) * cellSize.y});
    }
}

}  // namespace brindle::canvas
