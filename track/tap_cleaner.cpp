/*
 * Forwards each tile the runner steps on to the shared tap queue, skipping null tiles.
 */
#include "track/tap_cleaner.h"

#include "track/tap_queue.h"

namespace brindle {

TapCleaner::TapCleaner(IPlayer& player)
    : _tileSubscription(player.TileSteppingOn().Subscribe([](Tile* const& tile) {
          if (tile != nullptr) TapQueue::CleanPreviousTap(tile->Id);
      })) {}

}  // namespace brindle
