#include "world/start_tile_manager.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "state/level.h"
#include "world/gate.h"
#include "world/tile_object.h"

namespace brindle {

void StartTileManager::Awake() {
    _startTileObjects.reserve(16);
    _places[0] = &Object().AddChild("CurrentStartPlace").GetTransform();
    _places[1] = &Object().AddChild("NextStartPlace").GetTransform();
    Level::Current().AsObservable().Skip(1).Subscribe([this](const int&) { FetchNext(); }).AddTo(Lifetime());
}

void StartTileManager::Register(TileObject& startTileObject) {
    Tile* tile = startTileObject.LinkedTile().Value();
    if (gateTemplate.Valid() && tile != nullptr) {
        if (Gate* gate = gateTemplate.Instantiate<Gate>(Object())) {
            gate->GetTransform().SetPosition(startTileObject.GetTransform().Position() +
                                             glm::vec3(0.0f, GateOffsetY, 0.0f));
            gate->LinkStartTile(*tile);
        } else {
            core::LogError("StartTileManager::Register(): the gate template has no Gate on its root");
        }
    }
    if (_currentStartTile.Value() == nullptr) {
        _currentStartTile.SetValue(&startTileObject);
        if (scene::Transform* place = _places[_currentPlaceIndex]) {
            place->SetPosition(startTileObject.GetTransform().Position());
            _currentPlace.SetValue(place);
        }
    } else if (_nextStartTile.Value() == nullptr) {
        _nextStartTile.SetValue(&startTileObject);
        PlaceNext(&startTileObject);
    } else {
        // Compact the taken front away once it is all that is left, so the list stays short.
        if (_head == _startTileObjects.size()) {
            _startTileObjects.clear();
            _head = 0;
        }
        _startTileObjects.push_back(&startTileObject);
    }
}

void StartTileManager::FetchNext() {
    TileObject* current = _nextStartTile.Value();
    TileObject* next = _head < _startTileObjects.size() ? _startTileObjects[_head++] : nullptr;
    _currentStartTile.SetValue(current);
    _nextStartTile.SetValue(next);
    // The places: the next marker stays where it is as the current one. Until a next start tile is
    // placed the old current marker stays put too, so the camera keeps framing the stage just left.
    if (current != nullptr) _currentPlaceIndex = 1 - _currentPlaceIndex;
    if (next == nullptr) _nextPlace.SetValue(nullptr);
    _currentPlace.SetValue(current != nullptr ? _places[_currentPlaceIndex] : nullptr);
    if (next != nullptr) PlaceNext(next);
}

void StartTileManager::PlaceNext(TileObject* startTileObject) {
    scene::Transform* place = _places[1 - _currentPlaceIndex];
    if (place == nullptr) return;
    place->SetPosition(startTileObject->GetTransform().Position());
    _nextPlace.SetValue(place);
}

}  // namespace brindle
