#pragma once

#include <glm/vec2.hpp>

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"

namespace brindle {

enum class TileType : int { Normal = 0, Narrow = 1, Empty = 2, Start = 3, End = 4 };

enum class TileSteering : int { None = 0, Left = 1, Right = 2 };

// The engine-free model of one square of the track. The registry recycles tile objects, so every
// field and the remove stream belong to the object, not to one use of it: whoever takes a tile from
// the registry sets the fields it needs, and links to OnRemove outlast the tile's place on the track.
class Tile {
public:
    int Id = 0;  // level × 1000 + order, see TileIDDecoder
    TileType Type = TileType::Normal;
    TileSteering Steering = TileSteering::None;
    float Scale = 0.0f;         // edge length; also the distance to the next tile's centre
    glm::vec2 Position{0.0f};   // centre
    glm::vec2 Direction{0.0f};  // running direction; on a turn tile, the direction after the turn
    bool IsRabbit = false;
    int WidthLevel = 0;  // 0 full width, 1 to 3 narrow
    Tile* Prev = nullptr;
    Tile* Next = nullptr;

    Tile() = default;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    // Width as a fraction of a full tile.
    static constexpr float GetWidth(int widthLevel) {
        switch (widthLevel) {
            case 1:
                return 0.6f;
            case 2:
                return 0.5f;
            case 3:
                return 0.45f;
            default:
                return 1.0f;
        }
    }
    float Width() const { return GetWidth(WidthLevel); }

    // Links both ways; a null neighbour only clears this side.
    void SetNext(Tile* next) {
        Next = next;
        if (next) next->Prev = this;
    }
    void SetPrev(Tile* prev) {
        Prev = prev;
        if (prev) prev->Next = this;
    }

    // Tells the scene objects linked to this tile that it left the track; changes nothing else.
    void Remove() { _onRemove.OnNext(rx::Unit{}); }
    rx::Observable<rx::Unit> OnRemove() const { return _onRemove.AsObservable(); }

private:
    rx::Subject<rx::Unit> _onRemove;
};

}  // namespace brindle
