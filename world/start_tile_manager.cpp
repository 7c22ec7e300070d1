#include "world/start_tile_manager.h"

#include "engine/core/log.h"
#include "state/level.h"
#include "world/gate.h"
#include "world/tile_object.h"

namespace brindle {

void StartTileManager::Awake() {
    _startTileObjects.reserve(16);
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
    } else if (_nextStartTile.Value() == nullptr) {
        _nextStartTile.SetValue(&startTileObject);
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
    _currentStartTile.SetValue(_nextStartTile.Value());
    if (_head < _startTileObjects.size()) {
        _nextStartTile.SetValue(_startTileObjects[_head++]);
    } else {
        _nextStartTile.SetValue(nullptr);
    }
}

}  // namespace brindle
