/*
 * Chooses a tile's mesh and its high-contrast mark from the tile's own fields and its neighbours'
 * types. No state is kept, and the first rule that matches wins, so the order of the tests is the
 * priority.
 */
#include "presentation/tiles/tile_mesh_choice.h"

#include <algorithm>

namespace brindle {

namespace {

TileMeshChoice Narrow(const Tile& tile) {
    // A width level outside 0..3 would index past the list of four narrow meshes.
    return {TileMeshKind::Narrow, std::clamp(tile.WidthLevel, 0, 3)};
}

// Gaps, then turns, then narrow width.
bool GapTurnOrNarrow(const Tile& tile, TileMeshChoice& out) {
    // A gap beats steering: a right-turn tile with an Empty tile after it becomes JumpStart, not
    // RightTurn.
    const bool prevEmpty = PrevTileEmpty(tile), nextEmpty = NextTileEmpty(tile);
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
    // On false, `out` has not been touched.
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
    // Tested before the neighbours, so an end tile beside a gap keeps the normal mesh.
    if (tile.Type == TileType::End) return {TileMeshKind::Normal};
    TileMeshChoice choice;
    if (GapTurnOrNarrow(tile, choice)) return choice;
    // A start tile that borders a gap or steers has already returned with that mesh.
    if (tile.Type == TileType::Start) return {TileMeshKind::Start};
    return {TileMeshKind::Normal};
}

TileMarkKind ChooseMark(const Tile& tile) {
    if (tile.Type == TileType::End) return TileMarkKind::End;
    if (tile.Type == TileType::Empty) return TileMarkKind::None;
    // A narrow rabbit tile gets the rabbit mark, though its mesh can still be the narrow one.
    if (tile.IsRabbit) return TileMarkKind::Rabbit;
    if (tile.Type == TileType::Narrow) return TileMarkKind::Narrow;
    return TileMarkKind::None;
}

}  // namespace brindle
