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
//
// The tile objects are pooled: 4 s after the runner left a start tile it is returned and parked far
// away. So the pair's places are also published as two markers of our own (`CurrentStartPlace`,
// `NextStartPlace`) that stay where the start tiles were; the camera frames those.
class StartTileManager : public scene::Component {
public:
    // Set in the scene; its root carries a Gate.
    scene::Template gateTemplate;
    // Where a gate stands relative to its start tile.
    static constexpr float GateOffsetY = -1.0f;

    const rx::ReadOnlyReactiveProperty<TileObject*>& CurrentStartTile() const {
        return _currentStartTile.AsReadOnly();
    }
    const rx::ReadOnlyReactiveProperty<TileObject*>& NextStartTile() const {
        return _nextStartTile.AsReadOnly();
    }
    std::size_t WaitingCount() const { return _startTileObjects.size() - _head; }
    // Where the current and next start tiles were placed; none while the tile is none.
    const rx::ReadOnlyReactiveProperty<scene::Transform*>& CurrentStartPlace() const {
        return _currentPlace.AsReadOnly();
    }
    const rx::ReadOnlyReactiveProperty<scene::Transform*>& NextStartPlace() const {
        return _nextPlace.AsReadOnly();
    }

    void Register(TileObject& startTileObject);

protected:
    void Awake() override;

private:
    void FetchNext();
    void PlaceNext(TileObject* startTileObject);

    // Registered in track order and taken from the front; `_head` is the front.
    std::vector<TileObject*> _startTileObjects;
    std::size_t _head = 0;
    rx::ReactiveProperty<TileObject*> _currentStartTile{nullptr};
    rx::ReactiveProperty<TileObject*> _nextStartTile{nullptr};
    // Two markers that swap roles at each stage change: the next one becomes the current one where
    // it stands, and the old current one moves on to the next start tile once that is placed.
    scene::Transform* _places[2] = {nullptr, nullptr};
    int _currentPlaceIndex = 0;
    rx::ReactiveProperty<scene::Transform*> _currentPlace{nullptr};
    rx::ReactiveProperty<scene::Transform*> _nextPlace{nullptr};
};

}  // namespace brindle
