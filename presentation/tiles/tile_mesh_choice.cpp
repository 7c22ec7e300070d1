/*
 * Derives a tile's look from its type, steering and neighbours alone, changing nothing. Both mesh
 * rules share one helper for gaps, turns and narrow tiles, which reports whether it decided, and
 * each rule adds its own cases around it. The sprite rule stands apart: it looks at the type
 * first, so gaps and steering count only for Normal tiles.
 */
#include "presentation/tiles/tile_mesh_choice.h"

#include <algorithm>

namespace brindle {

namespace {

TileMeshChoice Narrow(const Tile& tile) {
    // A width level outside 0..3 would index past the list of four narrow meshes.
    return {TileMeshKind::Narrow, std::clamp(tile.WidthLevel, 0, 3)};
}

// Rules shared by both mesh presenters: gaps, then turns, then narrow width.
bool GapTurnOrNarrow(const Tile& tile, TileMeshChoice& out) {
    const bool prevEmpty = PrevTileEmpty(tile), nextEmpty = NextTileEmpty(tile);
    // Gaps are tested before steering, so a Right tile with an Empty next tile gets JumpStart, not
    // RightTurn.
    if (prevEmpty && nextEmpty)
        out = {TileMeshKind::JumpSingle};
    else if (nextEmpty)
        out = {TileMeshKind::JumpStart};
    else if (prevEmpty)
        out = {TileMeshKind::JumpEnd};
    else if (tile.Steering == TileSteering::Right)
        out = {TileMeshKind::RightTurn};
    else if (tile.Steering == TileSteering::Left)
        out = {TileMeshKind::LeftTurn};
    else if (tile.Type == TileType::Narrow)
        out = Narrow(tile);
    else
        return false;
    return true;
}

}  // namespace

bool PrevTileEmpty(const Tile& tile) {
    return tile.Prev != nullptr && tile.Prev->Type == TileType::Empty;
}
bool NextTileEmpty(const Tile& tile) {
    return tile.Next != nullptr && tile.Next->Type == TileType::Empty;
}

TileMeshChoice ChooseEntityMesh(const Tile& tile) {
    // Tested ahead of the helper, so an End tile behind a gap stays Normal, while a Start tile
    // before a gap becomes JumpStart.
    if (tile.Type == TileType::End) return {TileMeshKind::Normal};
    TileMeshChoice choice;
    if (GapTurnOrNarrow(tile, choice)) return choice;
    if (tile.Type == TileType::Start) return {TileMeshKind::Start};
    return {TileMeshKind::Normal};
}

RendererMeshChoice ChooseRendererMesh(const Tile& tile) {
    using Power = RendererMeshChoice::Power;
    if (tile.Type == TileType::Empty) return {Power::Off, {}};
    // This precedes the gap test, so a last tile behind a gap gets Normal, not JumpEnd.
    if (tile.Next == nullptr) return {Power::Keep, {TileMeshKind::Normal}};
    TileMeshChoice choice;
    if (!GapTurnOrNarrow(tile, choice)) choice = {TileMeshKind::Normal};
    return {Power::On, choice};
}

TileSpriteKind ChooseSprite(const Tile* tile) {
    if (tile == nullptr) return TileSpriteKind::Normal;
    switch (tile->Type) {
        case TileType::Narrow:
            return TileSpriteKind::Normal;
        case TileType::Empty:
            return TileSpriteKind::None;
        case TileType::Start:
            return TileSpriteKind::Start;
        case TileType::End:
            return TileSpriteKind::End;
        case TileType::Normal:
            break;
    }
    // An unsteered Normal tile with no neighbours counts as having gaps on both sides and gives
    // JumpSingle, where the mesh rules give Normal.
    const bool prevEmpty = tile->Prev == nullptr || tile->Prev->Type == TileType::Empty;
    const bool nextEmpty = tile->Next == nullptr || tile->Next->Type == TileType::Empty;
    if (prevEmpty) return nextEmpty ? TileSpriteKind::JumpSingle : TileSpriteKind::JumpEnd;
    if (nextEmpty) return TileSpriteKind::JumpStart;
    if (tile->Steering == TileSteering::Left) return TileSpriteKind::Left;
    if (tile->Steering == TileSteering::Right) return TileSpriteKind::Right;
    return TileSpriteKind::Normal;
}

}  // namespace brindle
