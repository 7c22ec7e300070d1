#include "ui/fit_in_parent.h"

#include <algorithm>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace brindle {

void FitInParent::LateUpdate() {
    const auto* rect = Object().GetComponent<canvas::RectTransform>();
    const canvas::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!parent) return;
    const glm::vec2 available = parent->Size();
    const glm::vec2 own = rect->Size();
    // The own size changes too when a list lays itself out again for another text size.
    if (available == _fittedTo && own == _fittedSize) return;
    _fittedTo = available;
    _fittedSize = own;
    if (own.x <= 0.0f || own.y <= 0.0f) return;
    const glm::vec2 room = glm::max(available - 2.0f * margin, glm::vec2(1.0f));
    const float scale = std::min({1.0f, room.x / own.x, room.y / own.y});
    GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

}  // namespace brindle
