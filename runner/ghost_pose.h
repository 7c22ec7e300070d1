#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace brindle {

// Where the ghost runner stands and how it moves, for its look: written by the ghost's own run each
// frame, read by the picture that draws it. Nothing else of the ghost reaches the game.
struct GhostPose {
    bool shown = false;
    glm::vec3 position{0.0f};
    glm::ivec2 direction{0, 1};
    bool jumping = false;
    float jumpTime = 0.0f;  // seconds of the current jump
    bool dead = false;
    float opacity = 0.0f;  // 1 while it runs, down to 0 as it fades out after its end or fall
};

}  // namespace brindle
