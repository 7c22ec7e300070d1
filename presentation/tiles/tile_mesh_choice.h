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

}  // namespace brindle
