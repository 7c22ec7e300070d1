/*
 * Ties an element to its nearest ancestor group and turns the group's progress into the element's
 * own 0..1 time.
 */
#include "ui/pelago/ui_element_base.h"

#include <algorithm>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "ui/pelago/ui_element_group.h"

namespace pelago::ui {

float UIElementBase::LocalTime(float groupProgress) const {
    const float width = animatingRange.y - animatingRange.x;
    // An empty or reversed range acts as a switch at x. Otherwise 0.2..0.6 at progress 0.3 gives
    // 0.25.
    if (!(width > 0.0f)) return groupProgress >= animatingRange.x ? 1.0f : 0.0f;
    return std::clamp((groupProgress - animatingRange.x) / width, 0.0f, 1.0f);
}

void UIElementBase::Start() {
    if (!group) {
        // The element's own object is not examined: a group and its element never share one.
        for (brindle::scene::GameObject* o = Object().Parent(); o && !group; o = o->Parent()) {
            group = o->GetComponent<UIElementGroup>();
        }
        if (!group) return;
    }
    rectTransform = Object().GetComponent<brindle::canvas::RectTransform>();
    groupRectTransform = group->Object().GetComponent<brindle::canvas::RectTransform>();
    // Runs before subscribing, so a derived element is set up before progress reaches it.
    OnStart();
    group->Subscribe([this](float p) { OnCurvedProgress(p); }).AddTo(Lifetime());
}

}  // namespace pelago::ui
