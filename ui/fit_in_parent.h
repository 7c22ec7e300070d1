#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace brindle {

// Shrinks its object uniformly, never beyond its own size, so that its rect fits its parent's with
// `margin` to spare on every side: a panel laid out for a wide window still fits a narrow one.
class FitInParent : public scene::Component {
public:
    glm::vec2 margin{16.0f, 16.0f};

protected:
    void LateUpdate() override;

private:
    glm::vec2 _fittedTo{-1.0f};
    glm::vec2 _fittedSize{-1.0f};
};

}  // namespace brindle
