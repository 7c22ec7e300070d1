#include "track/map_code_parser.h"

#include "generation/level_tuning.h"
#include "generation/tile_code.h"
#include "track/tap_queue.h"
#include "track/tile_id_decoder.h"
#include "track/tile_manager.h"

namespace brindle {

namespace {
// Longer than any stage's code, so parsing ahead during play does not allocate.
constexpr std::size_t ReservedTiles = 1000;
}  // namespace

MapCodeParser::MapCodeParser() {
    _tiles.reserve(ReservedTiles);
    _taps.reserve(ReservedTiles);
    _rabbits.reserve(ReservedTiles);
    _stars.reserve(ReservedTiles);
    _normals.reserve(ReservedTiles);
}

void MapCodeParser::Parse(int level, std::string_view tileCode) {
    _tiles.clear();
    _taps.clear();
    _rabbits.clear();
    _stars.clear();
    _normals.clear();
    _prevTile = nullptr;
    _id = TileIDDecoder::LevelToId(level);
    _level = level;
    GenerateStartTile();
    ParseTileCode(tileCode);
    GenerateEndTile();
}

Tile& MapCodeParser::GenerateTile(TileType type, TileSteering steering) {
    const int id = _id++;
    Tile& tile = TileManager::Get(id, type, _pointer.Position, _pointer.Direction);
    tile.Steering = steering;
    tile.Scale = ScaleDecider::GetTileScale(id);
    tile.WidthLevel = 0;
    tile.IsRabbit = false;
    // A recycled tile still points at whatever followed it in its last use; the next tile made links
    // itself here, and the end tile keeps none.
    tile.Next = nullptr;
    _pointer.Progress(tile.Scale);
    _tiles.push_back(&tile);
    tile.SetPrev(_prevTile);
    _prevTile = &tile;
    return tile;
}

void MapCodeParser::GenerateStartTile() {
    // The start tile stands for a larger platform: it lies 1.5 tiles ahead of the pointer and the
    // code's first tile two tiles beyond it.
    _pointer.Progress(1.5f * ScaleDecider::GetTileScale(_id));
    const Tile& start = GenerateTile(TileType::Start, TileSteering::None);
    _pointer.Progress(ScaleDecider::GetTileScale(start.Id));
}

void MapCodeParser::ParseTileCode(std::string_view tileCode) {
    for (char code : tileCode) ParseCode(code);
}

void MapCodeParser::ParseCode(char code) {
    switch (code) {
        case TileCode::NORMAL:
            GenerateNormalTile();
            break;
        case TileCode::STAR:
            GenerateStarTile();
            break;
        case TileCode::RABBIT:
            GenerateRabbitTile();
            break;
        case TileCode::NARROW:
            GenerateNarrowTile();
            break;
        case TileCode::EMPTY:
            GenerateEmptyTile();
            break;
        case TileCode::JUMP:
            GenerateJumpTile();
            break;
        case TileCode::LEFT:
            GenerateLeftTile();
            break;
        case TileCode::RIGHT:
            GenerateRightTile();
            break;
        default:
            // Outside the alphabet: no tile, no id.
            break;
    }
}

void MapCodeParser::GenerateNormalTile() {
    _normals.push_back(&GenerateTile(TileType::Normal, TileSteering::None));
}

void MapCodeParser::GenerateStarTile() {
    _stars.push_back(&GenerateTile(TileType::Normal, TileSteering::None));
}

void MapCodeParser::GenerateRabbitTile() {
    Tile& tile = GenerateTile(TileType::Normal, TileSteering::None);
    tile.IsRabbit = true;
    _rabbits.push_back(&tile);
}

void MapCodeParser::GenerateNarrowTile() {
    Tile& tile = GenerateTile(TileType::Narrow, TileSteering::None);
    tile.WidthLevel = ScaleDecider::GetNarrowTileWidthLevel(tile.Id);
}

void MapCodeParser::GenerateEmptyTile() {
    GenerateTile(TileType::Empty, TileSteering::None);
}

void MapCodeParser::GenerateJumpTile() {
    AddTap(TapQueue::JumpTap(_id));
    GenerateTile(TileType::Normal, TileSteering::None);
}

// The pointer turns before the tile is made: the turn tile lies straight ahead in the old direction
// and carries the new one, so it is the corner.
void MapCodeParser::GenerateLeftTile() {
    AddTap(TapQueue::LeftTap(_id));
    _pointer.TurnLeft();
    GenerateTile(TileType::Normal, TileSteering::Left);
}

void MapCodeParser::GenerateRightTile() {
    AddTap(TapQueue::RightTap(_id));
    _pointer.TurnRight();
    GenerateTile(TileType::Normal, TileSteering::Right);
}

void MapCodeParser::GenerateEndTile() {
    const Tile& end = GenerateTile(TileType::End, TileSteering::None);
    // Half a tile beyond the end tile: the next level's start platform follows from there.
    _pointer.Progress(-0.5f * end.Scale);
}

void MapCodeParser::AddTap(Tap& tap) {
    TapQueue::Enqueue(tap);
    _taps.push_back(&tap);
}

}  // namespace brindle
