/*
 * Collects two gems from the player's deaths: one on a death at the gem's own tile, the other once
 * enough deaths add up on one stage.
 */
#include "gems/fall_gems.h"

#include "player/player.h"
#include "state/game_start_data_board.h"
#include "state/level.h"
#include "state/writable_property.h"

namespace brindle {

void ExactFallGem::SetCollectingCondition() {
    // Replay deaths are filtered out before First(), so they cannot use up the single collection.
    Player::OnPlayerDead()
        .Where([id = _tileId](int tile) { return tile == id && !GameStartDataBoard::IsReplay; })
        .First()
        .Subscribe([this](int) { Collect(); })
        .AddTo(Lifetime());
}

void HopeDiamond::SetCollectingCondition() {
    Player::OnPlayerDead()
        .Subscribe([this](int) {
            if (!GameStartDataBoard::IsReplay) CountUp(_counter);
        })
        .AddTo(Lifetime());
    // A level change starts the count again, so deaths on different stages do not add up.
    Level::Current().Subscribe([this](int) { _counter.SetValue(0); }).AddTo(Lifetime());
    _counter.AsObservable()
        .Where([](int falls) { return falls >= Falls; })
        .First()
        .Subscribe([this](int) { Collect(); })
        .AddTo(Lifetime());
}

}  // namespace brindle
