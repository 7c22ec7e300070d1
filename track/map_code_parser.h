#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "track/tap.h"
#include "track/tile.h"

namespace brindle {

// Lays a level's map code out as tiles in TileManager and hands the taps it expects to TapQueue.
//
// A pointer walks the code: every character of the alphabet becomes one tile at the pointer, and the
// pointer steps one tile ahead. The pointer belongs to the parser and is never reset, so consecutive
// levels parsed by one parser form one continuous track. The lists hold the last parsed level and are
// valid until the next Parse. Main thread only.
class MapCodeParser {
public:
    class Pointer {
    public:
        glm::vec2 Direction{0.0f, 1.0f};  // where the track continues
        glm::vec2 Position{0.0f, 0.0f};   // where the next tile goes

        void Progress(float scale) { Position += Direction * scale; }
        // A quarter turn counter-clockwise: up becomes left.
        void TurnLeft() { Direction = {-Direction.y, Direction.x}; }
        // Clockwise: up becomes right.
        void TurnRight() { Direction = {Direction.y, -Direction.x}; }
    };

    MapCodeParser();

    void Parse(int level, std::string_view tileCode);

    // Every tile of the level in track order, start and end tile included.
    std::span<Tile* const> Tiles() const { return _tiles; }
    std::span<Tap* const> Taps() const { return _taps; }
    std::span<Tile* const> Rabbits() const { return _rabbits; }
    std::span<Tile* const> Stars() const { return _stars; }
    // Only the tiles made from NORMAL.
    std::span<Tile* const> Normals() const { return _normals; }
    const Pointer& GetPointer() const { return _pointer; }

private:
    void GenerateStartTile();
    Tile& GenerateTile(TileType type, TileSteering steering);
    void ParseTileCode(std::string_view tileCode);
    void ParseCode(char code);
    void GenerateNormalTile();
    void GenerateLeftTile();
    void GenerateRightTile();
    void GenerateJumpTile();
    void GenerateEmptyTile();
    void GenerateNarrowTile();
    void GenerateRabbitTile();
    void GenerateStarTile();
    void GenerateEndTile();
    void AddTap(Tap& tap);

    Pointer _pointer;
    int _id = 0;
    std::vector<Tile*> _tiles;
    std::vector<Tap*> _taps;
    std::vector<Tile*> _rabbits;
    std::vector<Tile*> _stars;
    std::vector<Tile*> _normals;
    Tile* _prevTile = nullptr;
    int _level = 0;
};

}  // namespace brindle
