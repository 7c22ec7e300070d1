#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/render/scene/render_component.h"

namespace brindle::render {

// A polyline drawn as a camera-facing ribbon. Points are in world space, or in the object's own
// space (following it) when useWorldSpace is false.
class LineRenderer : public RenderComponent {
public:
    LineRenderer() : RenderComponent(Kind::Line) {}

    // Set in the scene.
    float width = 0.05f;
    glm::vec4 color{1.0f};
    bool useWorldSpace = true;

    // Resizing allocates: set the point count when building, then move points with SetPosition.
    void SetPositions(std::span<const glm::vec3> points) { _points.assign(points.begin(), points.end()); }
    void SetPositionCount(std::size_t count) { _points.resize(count, glm::vec3(0.0f)); }
    // False when the index is past the end.
    bool SetPosition(std::size_t index, glm::vec3 point);
    glm::vec3 GetPosition(std::size_t index) const {
        return index < _points.size() ? _points[index] : glm::vec3(0.0f);
    }
    std::size_t PositionCount() const { return _points.size(); }
    const std::vector<glm::vec3>& Positions() const { return _points; }

private:
    std::vector<glm::vec3> _points;
};

}  // namespace brindle::render
