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

// The scene-object presenter's rule: Empty switches the renderer off; a tile without a next one
// gets the normal mesh and leaves the on/off state alone; every other tile is switched on and
// gets the gap, turn or narrow mesh (End and Start have none of their own here).
struct RendererMeshChoice {
    enum class Power { Off, Keep, On };
    Power power = Power::On;
    TileMeshChoice mesh;
    friend bool operator==(const RendererMeshChoice&, const RendererMeshChoice&) = default;
};
RendererMeshChoice ChooseRendererMesh(const Tile& tile);

enum class TileSpriteKind { None, Start, Normal, JumpSingle, JumpStart, JumpEnd, Left, Right, End };

// The sprite presenter's rule, where a missing neighbour counts as empty. No tile gives Normal.
TileSpriteKind ChooseSprite(const Tile* tile);

}  // namespace brindle
