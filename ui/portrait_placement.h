#pragma once

#include <glm/vec2.hpp>

#include "engine/canvas/grid_layout_group.h"
#include "engine/scene/component.h"

namespace brindle::canvas {
class Canvas;
class RectTransform;
}  // namespace brindle::canvas

namespace brindle {

// Follows its canvas between the wide reference and the portrait one, calling Apply with the shape in
// use: once as soon as it is switched on (a panel opened in a portrait window never shows its wide
// layout for a frame, and what reads the layout on opening reads the portrait one), then on every turn.
class PortraitLayout : public scene::Component {
public:
    bool ShowsPortrait() const { return _applied == 1; }

protected:
    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }
    virtual void Apply(bool portrait) = 0;

private:
    void Follow();

    const canvas::Canvas* _canvas = nullptr;
    int _applied = -1;  // -1 none yet, 0 wide, 1 portrait
};

// Where a rect sits: one anchor point, the offset of its pivot from it, and its size.
struct Placement {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
};

// Two places for its object's rect, so a layout reflows when the window turns on its side. They are
// given when it is added, since it places the rect at once.
class PortraitPlacement : public PortraitLayout {
public:
    PortraitPlacement(Placement inWide, Placement inPortrait) : wide(inWide), portrait(inPortrait) {}

    const Placement wide;
    const Placement portrait;

protected:
    void Apply(bool inPortrait) override;
};

// The columns and padding of the grid on its object for each shape; added after the grid.
struct GridShape {
    int columns = 1;
    canvas::GridLayoutGroup::Padding padding;
};

class PortraitGrid : public PortraitLayout {
public:
    PortraitGrid(GridShape inWide, GridShape inPortrait) : wide(inWide), portrait(inPortrait) {}

    const GridShape wide;
    const GridShape portrait;

protected:
    void Apply(bool inPortrait) override;
};

}  // namespace brindle
