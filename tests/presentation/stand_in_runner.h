#pragma once

#include "engine/rx/reactive_property.h"
#include "track/i_player.h"
#include "track/tile.h"

namespace brindle::testing {

// A runner that only has to be alive or dead and never stands on a start tile, so every tap a test
// makes is performed and changes nothing.
class StandInRunner final : public IPlayer {
public:
    const rx::ReadOnlyReactiveProperty<bool>& IsDead() const override { return dead.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<Tile*>& TileSteppingOn() const override { return tile.AsReadOnly(); }
    void Jump(const Tap&) override {}
    void TurnLeft() override {}
    void TurnRight() override {}
    bool OnStartTile() const override { return false; }

    rx::ReactiveProperty<bool> dead{false};
    rx::ReactiveProperty<Tile*> tile{nullptr};
};

}  // namespace brindle::testing
