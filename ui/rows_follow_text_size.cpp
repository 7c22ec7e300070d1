/*
 * Stacks rows downwards in a box and scales their heights with the text size. LateUpdate compares
 * the text scale and parent size with those LayOut last stored, and lays out again on a
 * difference. LayOut uses one growth factor for all rows, so they keep their proportions.
 */
#include "ui/rows_follow_text_size.h"

#include <algorithm>

#include "engine/canvas/canvas_drawing.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"

namespace brindle {

void RowsFollowTextSize::Start() {
    LayOut();
}

void RowsFollowTextSize::LateUpdate() {
    const auto* box = Object().GetComponent<canvas::RectTransform>();
    const canvas::RectTransform* parent = box ? box->ParentRect() : nullptr;
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    if (canvas::TextScale() == _scale && parentSize == _parentSize) return;
    LayOut();
}

void RowsFollowTextSize::LayOut() {
    auto* box = Object().GetComponent<canvas::RectTransform>();
    if (!box) return;
    const canvas::RectTransform* parent = box->ParentRect();
    _scale = canvas::TextScale();
    _parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    float designed = 0.0f;
    for (const Row& row : rows) designed += row.height;
    // Room counts only above the designed size: scale 1.5 with room 1.1 gives 1.65, while 1 or
    // less leaves the rows as designed.
    float growth = _scale > 1.0f ? _scale * room : 1.0f;
    if (parent && designed > 0.0f) {
        // The box's width shrinks it by this much anyway; its height may grow until it would too.
        const glm::vec2 fit = glm::max(_parentSize - 2.0f * margin, glm::vec2(1.0f));
        const float widthShrink = std::min(1.0f, fit.x / std::max(box->SizeDelta().x, 1.0f));
        // Dividing by the width's shrink turns the limit into the box's own units: a fit of 600 by
        // 300 and a box 800 wide give 0.75, so the box may be 400 tall before its height shrinks
        // it further.
        const float tallest = fit.y / widthShrink - topPadding - bottomPadding;
        growth = std::clamp(tallest / designed, 1.0f, growth);
    }
    _growth = growth;
    float top = topPadding;
    for (const Row& row : rows) {
        const float height = row.height * growth;
        const glm::vec2 size = row.rect->SizeDelta();
        // The y is the row's middle, negative downwards: top 10 and height 40 give -30.
        row.rect->SetAnchoredPosition({row.rect->AnchoredPosition().x, -top - height * 0.5f});
        row.rect->SetSizeDelta({size.x, height});
        for (canvas::RectTransform* part : row.parts) part->SetSizeDelta({part->SizeDelta().x, height});
        top += height;
    }
    box->SetSizeDelta({box->SizeDelta().x, top + bottomPadding});
}

}  // namespace brindle
