#include "player/game_over_checker.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace brindle {

namespace {

constexpr float Deg2Rad = 0.017453292f;
constexpr float Rad2Deg = 57.29578f;

// Unsigned angle in degrees between two vectors, 0 when either has no length.
float Angle(glm::vec2 from, glm::vec2 to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) return 0.0f;
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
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

float GameOverChecker::GetDeltaX(glm::vec2 playerPosition, const Tile& tile) {
    const glm::vec2 offset = playerPosition - tile.Position;
    const float angle = Angle(tile.Direction, offset);
    return glm::length(offset) * std::sin(angle * Deg2Rad);
}

// Exactly half a tile off the centre line is still on.
bool GameOverChecker::CheckNormalTile(const Player&, glm::vec2 playerPosition, const Tile& tile) {
    return GetDeltaX(playerPosition, tile) > tile.Scale * 0.5f;
}

bool GameOverChecker::CheckNarrowTile(const Player&, glm::vec2 playerPosition, const Tile& tile) {
    return GetDeltaX(playerPosition, tile) > Tile::GetWidth(tile.WidthLevel) * tile.Scale * 0.5f;
}

// On the ground over a gap is a fall; a jump over it still fails if it drifts off the line.
bool GameOverChecker::CheckEmptyTile(const Player& player, glm::vec2 playerPosition, const Tile& tile) {
    if (player.IsJumping().Value()) return CheckNormalTile(player, playerPosition, tile);
    return true;
}

}  // namespace brindle
