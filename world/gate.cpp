/*
 * Ties a gate to its start tile: the tile's id gives the stage, and the tile's removal destroys
 * the gate's object.
 */
#include "world/gate.h"

#include "engine/scene/game_object.h"
#include "track/tile_id_decoder.h"

namespace brindle {

void Gate::LinkStartTile(Tile& tile) {
    _stage = TileIDDecoder::GetLevel(tile.Id);
    _text = std::to_string(_stage + 1);
    _removeObserver = tile.OnRemove().Subscribe([this](const rx::Unit&) { Object().Destroy(); });
}

}  // namespace brindle
