#include "player/game_over_checker.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace brindle {
namespace {

float NormalTolerance(const Tile& tile) {
    return tile.Scale * 0.5f;
}

float NarrowTolerance(const Tile& tile) {
    return Tile::GetWidth(tile.WidthLevel) * tile.Scale * 0.5f;
}

}  // namespace

bool GameOverChecker::CheckOver(const Player& player, glm::vec2 playerPosition, const Tile* tile) {
    if (tile == nullptr) return true;
    switch (tile->Type) {
        case TileType::Empty:
            return CheckEmptyTile(player, playerPosition, *tile);
        case TileType::Narrow:
            return CheckNarrowTile(player, playerPosition, *tile);
        case TileType::Normal:
            return CheckNormalTile(player, playerPosition, *tile);
        case TileType::Start:
        case TileType::End:
            return false;
    }
    return false;
}

// The distance from the centre line as |direction x offset| / |direction|: for the axis directions
// tiles are laid along this is exact (one coordinate of the offset), so "exactly half a tile off" is
// judged the same at every place on the track, which an angle through acos and sin was not.
float GameOverChecker::GetDeltaX(glm::vec2 playerPosition, const Tile& tile) {
    const glm::vec2 offset = playerPosition - tile.Position;
    const float length = glm::length(tile.Direction);
    if (length == 0.0f) return 0.0f;
    const float cross = tile.Direction.x * offset.y - tile.Direction.y * offset.x;
    return std::abs(cross) / length;
}

// Exactly half a tile off the centre line is still on.
bool GameOverChecker::CheckNormalTile(const Player&, glm::vec2 playerPosition, const Tile& tile) {
    return GetDeltaX(playerPosition, tile) > NormalTolerance(tile);
}

bool GameOverChecker::CheckNarrowTile(const Player&, glm::vec2 playerPosition, const Tile& tile) {
    return GetDeltaX(playerPosition, tile) > NarrowTolerance(tile);
}

float GameOverChecker::Tolerance(const Tile& tile) {
    switch (tile.Type) {
        case TileType::Narrow:
            return NarrowTolerance(tile);
        case TileType::Normal:
        case TileType::Empty:
            return NormalTolerance(tile);
        case TileType::Start:
        case TileType::End:
            break;
    }
    return std::numeric_limits<float>::infinity();
}

// On the ground over a gap is a fall; a jump over it still fails if it drifts off the line.
bool GameOverChecker::CheckEmptyTile(const Player& player, glm::vec2 playerPosition, const Tile& tile) {
    if (player.IsJumping().Value()) return CheckNormalTile(player, playerPosition, tile);
    return true;
}

}  // namespace brindle
