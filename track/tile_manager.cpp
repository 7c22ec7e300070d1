#include "track/tile_manager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "state/session.h"

namespace brindle {
namespace {

// `_tileDictionary` is a vector sorted by id: tiles arrive in ascending ids and leave from the
// front, the track holds a few hundred of them, and once its capacity is reached registering a
// tile allocates nothing, unlike a node-based map.
struct Registry {
    std::vector<std::pair<int, Tile*>> _tileDictionary;
    ObjectPoolNonMB<Tile> _tilePool;

    Registry() { _tileDictionary.reserve(2048); }

    auto Find(int id) {
        auto it =
            std::lower_bound(_tileDictionary.begin(), _tileDictionary.end(), id,
                             [](const std::pair<int, Tile*>& entry, int key) { return entry.first < key; });
        return (it != _tileDictionary.end() && it->first == id) ? it : _tileDictionary.end();
    }
};

Registry& State() {
    return GameSession::Get<Registry>();
}

}  // namespace

Tile& TileManager::Get(int id, TileType type, glm::vec2 position, glm::vec2 direction) {
    Registry& r = State();
    if (r.Find(id) != r._tileDictionary.end()) {
        core::LogError("TileManager::Get(): tile id " + std::to_string(id) +
                       " is already registered; removing the old tile first (clear the registry before "
                       "laying out a level again)");
        Remove(id);
    }
    Tile& tile = r._tilePool.Pull();
    tile.Id = id;
    tile.Type = type;
    tile.Position = position;
    tile.Direction = direction;
    auto at = std::lower_bound(r._tileDictionary.begin(), r._tileDictionary.end(), id,
                               [](const std::pair<int, Tile*>& entry, int key) { return entry.first < key; });
    r._tileDictionary.insert(at, {id, &tile});
    return tile;
}

Tile* TileManager::GetTile(int tileId) {
    Registry& r = State();
    auto it = r.Find(tileId);
    return it == r._tileDictionary.end() ? nullptr : it->second;
}

void TileManager::Remove(int id) {
    Registry& r = State();
    auto it = r.Find(id);
    if (it == r._tileDictionary.end()) return;
    Tile& tile = *it->second;
    // Listeners may register or remove other tiles meanwhile, so look the id up again afterwards.
    tile.Remove();
    it = r.Find(id);
    if (it != r._tileDictionary.end() && it->second == &tile) r._tileDictionary.erase(it);
    r._tilePool.Push(tile);
}

void TileManager::Remove(Tile& tile) {
    // Only when the id is registered to this very tile: a pooled tile keeps its old id, which a newer
    // tile may have taken since.
    if (GetTile(tile.Id) == &tile) {
        Remove(tile.Id);
        return;
    }
    tile.Remove();
    State()._tilePool.Push(tile);
}

void TileManager::Clear() {
    // Ids first: OnRemove listeners may change the registry while we go. Clear runs when a level is
    // laid out anew, not in steady play, so the copy may allocate.
    std::vector<int> ids;
    ids.reserve(State()._tileDictionary.size());
    for (const auto& entry : State()._tileDictionary) ids.push_back(entry.first);
    for (int id : ids) Remove(id);
}

std::size_t TileManager::Count() {
    return State()._tileDictionary.size();
}

const ObjectPoolNonMB<Tile>& TileManager::Pool() {
    return State()._tilePool;
}

}  // namespace brindle
