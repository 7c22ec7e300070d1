#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace brindle::render {
class SpriteRenderer;
}

namespace brindle {

class StarObject;

// A star stands up towards the camera, so from a tilted camera it leans over the tile ahead. When
// that tile carries a tap marker the star sits lower and smaller, so the marker stays in view.
class StarPicture : public scene::Component {
public:
    // Set in the scene.
    const StarObject* star = nullptr;
    render::SpriteRenderer* sprite = nullptr;
    float lift = -0.4f;
    glm::vec2 size{0.62f};
    float lowLift = -0.2f;
    glm::vec2 lowSize{0.46f};

    bool IsLow() const { return _low == 1; }

protected:
    void LateUpdate() override;

private:
    int _low = -1;  // -1 not placed yet
};

}  // namespace brindle
