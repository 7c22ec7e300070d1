#pragma once

#include <cstddef>
#include <glm/vec2.hpp>

#include "track/object_pool_non_mb.h"
#include "track/tile.h"

namespace brindle {

// The registry of the tiles on the track, by id, and the pool of tiles taken off it. A register of the
// game session; main thread only. Tile references stay valid while the session lives: the pool owns
// them.
class TileManager {
public:
    // A tile from the pool with these fields set, registered under `id`. Every other field keeps what
    // the object held before; the caller sets them. Registering a taken id is a caller error: it is
    // logged and the tile that held the id is removed first, so it is not lost to the pool.
    static Tile& Get(int id, TileType type, glm::vec2 position, glm::vec2 direction);
    // The registered tile with that id, or null.
    static Tile* GetTile(int tileId);
    // Fires the tile's OnRemove while it is still registered, then unregisters and pools it.
    // An unregistered id is ignored.
    static void Remove(int id);
    // Removes a registered tile as above; a tile that is not registered still fires OnRemove and
    // goes back to the pool (once).
    static void Remove(Tile& tile);
    // Removes every registered tile, in ascending id order (the order the parser registers them).
    static void Clear();

    static std::size_t Count();
    static const ObjectPoolNonMB<Tile>& Pool();
};

}  // namespace brindle
