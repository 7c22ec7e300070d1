#include "ui/portrait_placement.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"

namespace brindle {

void PortraitPlacement::Update() {
    if (!_rect) _rect = Object().GetComponent<canvas::RectTransform>();
    if (!_canvas) {
        for (scene::GameObject* o = &Object(); o && !_canvas; o = o->Parent())
            _canvas = o->GetComponent<canvas::Canvas>();
    }
    if (!_rect || !_canvas) return;
    const int want = _canvas->IsPortrait() ? 1 : 0;
    if (want == _applied) return;
    _applied = want;
    const Placement& p = want == 1 ? portrait : wide;
    _rect->SetAnchors(p.anchor, p.anchor);
    _rect->SetAnchoredPosition(p.position);
    _rect->SetSizeDelta(p.size);
}

}  // namespace brindle
