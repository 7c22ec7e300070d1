/*
 * Awake() builds a stream of stage changes from pairs of successive tiles, and Start() subscribes
 * to it to move the current stage on.
 */
#include "runner/level_proceeder.h"

#include <utility>

#include "runner/player_object.h"
#include "state/level.h"
#include "track/tile_id_decoder.h"

namespace brindle {

void LevelProceeder::Awake() {
    using Step = std::pair<Tile*, Tile*>;
    _onLevelProceed =
        playerObject->Player()
            .TileSteppingOn()
            .AsObservable()
            .Pairwise()
            .Where([](const Step& step) {
                // Tiles of stages 4, 4, 5 give one event, 5. A null between two tiles spoils both
                // pairs, so that change goes unreported.
                return step.first != nullptr && step.second != nullptr &&
                       TileIDDecoder::GetLevel(step.first->Id) != TileIDDecoder::GetLevel(step.second->Id);
            })
            .Select([](const Step& step) { return TileIDDecoder::GetLevel(step.second->Id); });
}

void LevelProceeder::Start() {
    _onLevelProceed
        .Subscribe([](const int& level) {
            Level::SetCurrentLevel(level);
            // Takes stages to follow one another: entering 5 clears 4.
            Level::ClearLevel(level - 1);
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
