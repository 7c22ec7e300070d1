#pragma once

#include "engine/rx/reactive_property.h"
#include "track/tile.h"

namespace brindle {

class Tap;

// What taps, the tap controller and the tap cleaner need of the runner.
class IPlayer {
public:
    virtual ~IPlayer() = default;

    virtual const rx::ReadOnlyReactiveProperty<bool>& IsDead() const = 0;
    // The tile under the runner; null until the first tile is stepped on.
    virtual const rx::ReadOnlyReactiveProperty<Tile*>& TileSteppingOn() const = 0;
    virtual void Jump(const Tap& tap) = 0;
    virtual void TurnLeft() = 0;
    virtual void TurnRight() = 0;
    virtual bool OnStartTile() const = 0;

protected:
    IPlayer() = default;
    IPlayer(const IPlayer&) = default;
    IPlayer& operator=(const IPlayer&) = default;
};

}  // namespace brindle
