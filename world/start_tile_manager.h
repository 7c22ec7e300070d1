#pragma once

#include <cstddef>
#include <vector>

#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace brindle {

class TileObject;

// Collects the stages' start tiles, puts a gate at each, and publishes the start tiles of the stage
// being run (`CurrentStartTile`) and of the stage after it (`NextStartTile`).
//
// When the stage changes and the next start tile is not placed yet, `NextStartTile` is none until it
// is, so the pair always spans the stage being run (the bird's-eye camera frames that span).
class StartTileManager : public scene::Component {
public:
    // Set in the scene; its root carries a Gate.
    scene::Template gateTemplate;
    // Where a gate stands relative to its start tile.
    static constexpr float GateOffsetY = -1.0f;

    rx::ReadOnlyReactiveProperty<TileObject*> CurrentStartTile() const {
        return _currentStartTile.AsReadOnly();
    }
    rx::ReadOnlyReactiveProperty<TileObject*> NextStartTile() const { return _nextStartTile.AsReadOnly(); }
    std::size_t WaitingCount() const { return _startTileObjects.size() - _head; }

    void Register(TileObject& startTileObject);

protected:
    void Awake() override;

private:
    void FetchNext();

    // Registered in track order and taken from the front; `_head` is the front.
    std::vector<TileObject*> _startTileObjects;
    std::size_t _head = 0;
    rx::ReactiveProperty<TileObject*> _currentStartTile{nullptr};
    rx::ReactiveProperty<TileObject*> _nextStartTile{nullptr};
};

}  // namespace brindle
