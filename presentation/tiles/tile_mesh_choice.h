#pragma once

#include "track/tile.h"

namespace brindle {

enum class TileMeshKind { Normal, LeftTurn, RightTurn, JumpStart, JumpEnd, JumpSingle, Narrow, Start };

struct TileMeshChoice {
    TileMeshKind kind = TileMeshKind::Normal;
    int widthLevel = 0;  // for Narrow: the index into NarrowTileMeshes, 0..3
    friend bool operator==(const TileMeshChoice&, const TileMeshChoice&) = default;
};

// True when the neighbour exists and is Empty; a missing neighbour is not empty.
bool PrevTileEmpty(const Tile& tile);
bool NextTileEmpty(const Tile& tile);

// The entity presenter's rule: End first, then gaps, then turns, narrow, start, normal.
TileMeshChoice ChooseEntityMesh(const Tile& tile);

// The mark the high-contrast track draws on a tile, so a special tile is told apart by more than
// its colour: chevrons on a rabbit tile (it speeds the runner up), a centre line along a narrow
// tile, a chequered band across a stage's end tile.
enum class TileMarkKind { None, Rabbit, Narrow, End };
inline constexpr int TileMarkKinds = 4;

// End first (the stage's last tile is marked as such whatever else it is), then rabbit, then narrow.
TileMarkKind ChooseMark(const Tile& tile);

}  // namespace brindle
