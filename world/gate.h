#pragma once

#include <string>

#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "track/tile.h"

namespace brindle {

// The gate at a stage's start tile: knows its stage and goes away with its start tile. Its looks
// (portal picture and material, stage number) are presentation's. Gates are made per stage, not pooled.
class Gate : public scene::Component {
public:
    void LinkStartTile(Tile& tile);

    // The stage number as shown, counted from 1.
    const std::string& Text() const { return _text; }
    // The stage, counted from 0; none (-1) until linked.
    int Stage() const { return _stage; }

private:
    std::string _text;
    int _stage = -1;
    rx::Subscription _removeObserver;
};

}  // namespace brindle
