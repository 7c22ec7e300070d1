#include "runner/tile_remover.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "runner/player_object.h"
#include "track/tile_manager.h"

namespace brindle {

std::size_t TileRemover::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(_tileRemoveTimers.begin(), _tileRemoveTimers.end(),
                                                  [](const Removal& r) { return r.timer.IsActive(); }));
}

bool TileRemover::IsScheduled(int tileId) const {
    return std::any_of(_tileRemoveTimers.begin(), _tileRemoveTimers.end(),
                       [tileId](const Removal& r) { return r.tileId == tileId && r.timer.IsActive(); });
}

void TileRemover::Start() {
    _tileRemoveTimers.reserve(64);
    brindle::Player& player = playerObject->Player();
    player.TileSteppingOn()
        .Subscribe([this](Tile* const& tile) {
            if (tile != nullptr && !_stopped) Schedule(tile->Id);
        })
        .AddTo(Lifetime());
    // The track under a runner that fell or stands at its end stays for the game-over screen.
    const auto stop = [this](const bool& over) {
        if (!over) return;
        _stopped = true;
        CancelAll();
    };
    player.IsDead().Subscribe(stop).AddTo(Lifetime());
    player.HasFinished().Subscribe(stop).AddTo(Lifetime());
}

void TileRemover::OnDisable() {
    CancelAll();
}

void TileRemover::Schedule(int tileId) {
    std::erase_if(_tileRemoveTimers, [](const Removal& r) { return !r.timer.IsActive(); });
    // By id: the tile object is pooled and may carry another tile by the time the timer fires.
    _tileRemoveTimers.push_back(
        {tileId, core::MainLoop().GetTimers().After(core::TimeDomain::Game, RemoveDelay,
                                                    [tileId] { TileManager::Remove(tileId); })});
}

void TileRemover::CancelAll() {
    for (Removal& removal : _tileRemoveTimers) removal.timer.Dispose();
    _tileRemoveTimers.clear();
}

}  // namespace brindle
