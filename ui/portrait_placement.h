#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace brindle::canvas {
class Canvas;
class RectTransform;
}  // namespace brindle::canvas

namespace brindle {

// Where a rect sits: one anchor point, the offset of its pivot from it, and its size.
struct Placement {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
};

// Two places for its object's rect: `wide` while its canvas uses the wide reference, `portrait`
// while it uses the portrait one, so a layout reflows when the window turns on its side.
class PortraitPlacement : public scene::Component {
public:
    Placement wide;
    Placement portrait;

    bool ShowsPortrait() const { return _applied == 1; }

protected:
    void Update() override;

private:
    canvas::RectTransform* _rect = nullptr;
    const canvas::Canvas* _canvas = nullptr;
    int _applied = -1;  // -1 none yet, 0 wide, 1 portrait
};

}  // namespace brindle
