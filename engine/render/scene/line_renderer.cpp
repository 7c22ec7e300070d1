/*
 * Overwrites one existing point in place; the point count never changes here.
 */
#include "engine/render/scene/line_renderer.h"

namespace brindle::render {

bool LineRenderer::SetPosition(std::size_t index, glm::vec3 point) {
    if (index >= _points.size()) return false;
    _points[index] = point;
    return true;
}

}  // namespace brindle::render
