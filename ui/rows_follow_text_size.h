#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace brindle::canvas {
class RectTransform;
}

namespace brindle {

// Lays out a box's list of rows, one under the other, as tall as the text size wants them (their
// designed height times the text size, with some room for the line to grow), and the box as tall
// as its rows. The rows grow only as far as the box, fitted into its parent by FitInParent, would not
// have to shrink for it: in a window too short for them a larger text never comes out smaller.
class RowsFollowTextSize : public scene::Component {
public:
    struct Row {
        canvas::RectTransform* rect = nullptr;
        float height = 0.0f;  // at the designed text size
        // Parts of the row that span its height (a name and a detail side by side).
        std::vector<canvas::RectTransform*> parts;
    };

    // Set in the scene: canvas units of the box above the first row and under the last, and its
    // margin inside its parent (FitInParent's).
    float topPadding = 0.0f;
    float bottomPadding = 0.0f;
    glm::vec2 margin{16.0f, 16.0f};
    // How much taller than its text's growth a row grows, so the grown line fits inside it.
    float room = 1.1f;
    std::vector<Row> rows;

    // The rows' growth over their designed heights the last layout used.
    float Growth() const { return _growth; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void LayOut();

    float _scale = -1.0f;
    glm::vec2 _parentSize{-1.0f};
    float _growth = 1.0f;
};

}  // namespace brindle
