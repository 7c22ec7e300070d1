#pragma once

#include <glm/vec2.hpp>

#include "player/player.h"
#include "track/tile.h"

namespace brindle {

// Decides, for one frame, whether the runner has fallen off the track: it judges only the sideways
// distance from the closest tile's centre line and whether the runner is in the air over a gap.
// Distance along the track is handled by the choice of the closest tile. Stateless.
class GameOverChecker {
public:
    // `tile` is the tile closest to the runner, null when it overlaps none (which is over).
    static bool CheckOver(const Player& player, glm::vec2 playerPosition, const Tile* tile);
    static bool CheckNormalTile(const Player& player, glm::vec2 playerPosition, const Tile& tile);
    static bool CheckNarrowTile(const Player& player, glm::vec2 playerPosition, const Tile& tile);
    static bool CheckEmptyTile(const Player& player, glm::vec2 playerPosition, const Tile& tile);
    // Distance from the line through the tile's centre along its direction; never negative.
    static float GetDeltaX(glm::vec2 playerPosition, const Tile& tile);
    // The largest GetDeltaX that `tile` still keeps on: half the tile (half its narrowed width), for a
    // gap the allowance of a jump over it; infinite for start and end tiles, which never rule over.
    static float Tolerance(const Tile& tile);
};

}  // namespace brindle
