#pragma once

#include <functional>
#include <glm/vec2.hpp>

namespace brindle::scene {
class GameObject;
}

namespace brindle::test_support {

// Where a player would put the finger on a canvas object: the centre of its rect on the screen, the
// scales of its ancestors (a panel's show animation) included. The object must lie under a canvas.
glm::vec2 ScreenCentre(const scene::GameObject& object);

// Puts the pointer down on the object's centre and lifts it there, through the context's pointer
// router, so whatever lies on top at that point gets the press. `held` runs while the pointer is
// down (the frames a finger stays on the glass); none lifts it at once.
void PressCentre(const scene::GameObject& object, const std::function<void()>& held = {});

}  // namespace brindle::test_support
