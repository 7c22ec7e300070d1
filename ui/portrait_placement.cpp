/*
 * Moves an object's rect or grid between two stored layouts. Follow compares the canvas's shape
 * with the last one used and calls the virtual Apply only when they differ. Each Apply then writes
 * the values stored for that shape.
 */
#include "ui/portrait_placement.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"

namespace brindle {

void PortraitLayout::Follow() {
    if (!_canvas) {
        // The nearest canvas wins, the object's own included; until one is found _applied stays as
        // it is and the next call searches again.
        for (scene::GameObject* o = &Object(); o && !_canvas; o = o->Parent())
            _canvas = o->GetComponent<canvas::Canvas>();
    }
    if (!_canvas) return;
    const int want = _canvas->IsPortrait() ? 1 : 0;
    if (want == _applied) return;
    // Set before Apply, so a rect or grid missing now is not tried again until the next turn.
    _applied = want;
    Apply(want == 1);
}

void PortraitPlacement::Apply(bool inPortrait) {
    auto* rect = Object().GetComponent<canvas::RectTransform>();
    if (!rect) return;
    const Placement& p = inPortrait ? portrait : wide;
    rect->SetAnchors(p.anchor, p.anchor);
    rect->SetAnchoredPosition(p.position);
    rect->SetSizeDelta(p.size);
}

void PortraitGrid::Apply(bool inPortrait) {
    auto* grid = Object().GetComponent<canvas::GridLayoutGroup>();
    if (!grid) return;
    const GridShape& shape = inPortrait ? portrait : wide;
    grid->constraint = canvas::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = shape.columns;
    grid->padding = shape.padding;
    grid->MarkDirty();
}

}  // namespace brindle
