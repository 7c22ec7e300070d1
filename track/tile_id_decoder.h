#pragma once

#include <cstdint>

namespace brindle {

// Tile ids: level × 1000 + order within the level. A level has far fewer than 1000 tiles, so orders
// never reach the next level's ids. Division truncates toward zero, as everywhere in the game.
struct TileIDDecoder {
    static constexpr int LevelStride = 1000;
    static constexpr int WorldStride = 10000000;

    static constexpr int LevelToId(int level) { return Wrap(std::int64_t{level} * LevelStride); }
    static constexpr int GetLevel(int tileId) { return tileId / LevelStride; }
    static constexpr int GetOrder(int tileId) { return tileId % LevelStride; }
    static constexpr int WorldToId(int world) { return Wrap(std::int64_t{world} * WorldStride); }
    static constexpr int GetWorld(int tileId) { return tileId / WorldStride; }

private:
    // 32-bit wrap-around instead of signed overflow: world 215 and up no longer fits an int.
    static constexpr int Wrap(std::int64_t value) {
        return static_cast<int>(static_cast<std::uint32_t>(value));
    }
};

}  // namespace brindle
