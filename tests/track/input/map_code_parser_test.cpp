/*
 * Checks how a level's code string becomes a linked row of tiles with positions, directions, flags
 * and queued taps. Parse() puts a start tile before the code's tiles and an end tile after them,
 * numbers them from level * 1000, and goes on from where the same parser's last level ended. The
 * early tests check short codes by hand; the last lays out all stages in a row and recomputes
 * every step. Tiles and taps are also registered in TileManager and TapQueue, which several tests
 * clear between parses.
 */
#include "track/map_code_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "generation/level_tuning.h"
#include "generation/map_code_factory.h"
#include "generation/tile_code.h"
#include "state/level.h"
#include "tests/track/input/track_input_fixture.h"
#include "track/tap_queue.h"
#include "track/tile_manager.h"

namespace brindle {
namespace {

using MapCodeParserTest = testing::TrackInputTest;
using Ids = std::vector<int>;

std::vector<int> IdsOf(std::span<Tile* const> tiles) {
    std::vector<int> ids;
    for (const Tile* tile : tiles) ids.push_back(tile->Id);
    return ids;
}

// The space is part of the alphabet: it makes a tile of type Empty, unlike a character that is
// skipped.
bool IsAlphabet(char c) {
    return std::string_view("-*w| ^<>").find(c) != std::string_view::npos;
}

// Compares each axis on its own; a tolerance of 0 asks for exact equality.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(MapCodeParserTest, LaysOutEveryCharacterAsOneTileBetweenStartAndEnd) {
    MapCodeParser parser;
    // 15 characters plus start and end make 17 tiles, so the character at index n becomes tile n +
    // 1: the '>' at index 5 is tile 6, the '<' at index 9 is tile 10.
    parser.Parse(0, "----*>-*-<--*--");

    const std::span<Tile* const> tiles = parser.Tiles();
    ASSERT_EQ(tiles.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tiles[i]->Id, i);
        EXPECT_EQ(TileManager::GetTile(i), tiles[i]);
        EXPECT_EQ(tiles[i]->Prev, i == 0 ? nullptr : tiles[i - 1]);
        EXPECT_EQ(tiles[i]->Next, i == 16 ? nullptr : tiles[i + 1]);
    }
    EXPECT_EQ(tiles.front()->Type, TileType::Start);
    EXPECT_EQ(tiles.back()->Type, TileType::End);
    EXPECT_EQ(tiles[6]->Steering, TileSteering::Right);
    EXPECT_EQ(tiles[10]->Steering, TileSteering::Left);

    EXPECT_EQ(IdsOf(parser.Stars()), (Ids{5, 8, 13}));
    // Start, end, stars and turn tiles are not listed as normals.
    EXPECT_EQ(IdsOf(parser.Normals()), (Ids{1, 2, 3, 4, 7, 9, 11, 12, 14, 15}));
    EXPECT_TRUE(parser.Rabbits().empty());

    const std::span<Tap* const> taps = parser.Taps();
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]->TileId, 6);
    EXPECT_NE(dynamic_cast<RightTap*>(taps[0]), nullptr);
    EXPECT_EQ(taps[1]->TileId, 10);
    EXPECT_NE(dynamic_cast<LeftTap*>(taps[1]), nullptr);
    EXPECT_EQ(MainQueueIds(), (Ids{6, 10}));
}

TEST_F(MapCodeParserTest, TheStartPlatformIsTwoTilesLongAndTheTurnTileIsTheCorner) {
    MapCodeParser parser;
    parser.Parse(0, "->-");
    const float s = ScaleDecider::GetTileScale(0);
    const std::span<Tile* const> t = parser.Tiles();

    ExpectNear(t[0]->Position, {0.0f, 1.5f * s});
    // The centres of start and first tile lie two tiles apart, 1.5 s and 3.5 s; from there on the
    // step is one tile.
    ExpectNear(t[1]->Position, {0.0f, 3.5f * s});
    ExpectNear(t[2]->Position, {0.0f, 4.5f * s});
    // The turn tile sits on the old line but already carries the new direction, so the next tile
    // moves along x and keeps y at 4.5 s.
    ExpectNear(t[2]->Direction, {1.0f, 0.0f});
    ExpectNear(t[3]->Position, {s, 4.5f * s});
    // The end tile, and the pointer half a tile beyond it.
    ExpectNear(t[4]->Position, {2.0f * s, 4.5f * s});
    ExpectNear(parser.GetPointer().Position, {2.5f * s, 4.5f * s});
    for (const Tile* tile : t) EXPECT_FLOAT_EQ(tile->Scale, s);
}

TEST_F(MapCodeParserTest, CharactersOutsideTheAlphabetMakeNothing) {
    MapCodeParser plain;
    plain.Parse(0, "-<-");
    // Copied before the clearing, so the later comparison does not lean on a tile that has been
    // given up.
    const glm::vec2 plainEnd = plain.Tiles().back()->Position;
    TileManager::Clear();
    TapQueue::Clear();

    MapCodeParser noisy;
    // Only '-', '<' and '-' are in the alphabet: 3 tiles plus start and end give 5. Ids stay
    // without gaps, so the turn is tile 2 although it stands at index 3 of the string.
    noisy.Parse(0, "x-?<\n-.");
    ASSERT_EQ(noisy.Tiles().size(), 5u);
    EXPECT_EQ(IdsOf(noisy.Tiles()), (Ids{0, 1, 2, 3, 4}));
    EXPECT_EQ(noisy.Taps()[0]->TileId, 2);
    ExpectNear(noisy.Tiles().back()->Position, plainEnd);
}

TEST_F(MapCodeParserTest, SpecialTilesCarryTheirFlagsWidthsAndTaps) {
    struct Case {
        int level;
        int widthLevel;
    };
    for (const Case& c : std::vector<Case>{{10, 1}, {25, 2}, {45, 3}}) {
        SCOPED_TRACE(c.level);
        Level::SetCurrentLevel(c.level);
        MapCodeParser parser;
        // Tile 1 is the rabbit, 2 the narrow one, 3 the jump, 4 the gap and 5 a plain tile. At
        // level 10 the base is 10000, so the rabbit is 10001 and the jump's tap belongs to 10003.
        parser.Parse(c.level, "w|^ -");
        const int base = c.level * 1000;
        const std::span<Tile* const> t = parser.Tiles();

        EXPECT_TRUE(t[1]->IsRabbit);
        EXPECT_EQ(IdsOf(parser.Rabbits()), (Ids{base + 1}));
        EXPECT_EQ(t[2]->Type, TileType::Narrow);
        EXPECT_EQ(t[2]->WidthLevel, c.widthLevel);
        EXPECT_EQ(t[3]->Type, TileType::Normal);
        EXPECT_EQ(t[4]->Type, TileType::Empty);
        // The jump tile has type Normal, yet it is not among the normals.
        EXPECT_EQ(IdsOf(parser.Normals()), (Ids{base + 5}));
        ASSERT_EQ(parser.Taps().size(), 1u);
        EXPECT_EQ(parser.Taps()[0]->TileId, base + 3);
        EXPECT_NE(dynamic_cast<JumpTap*>(parser.Taps()[0]), nullptr);
        for (const Tile* tile : t) {
            EXPECT_EQ(tile->WidthLevel, tile == t[2] ? c.widthLevel : 0);
            EXPECT_EQ(tile->IsRabbit, tile == t[1]);
        }
        TapQueue::Clear();
        TileManager::Clear();
    }
}

TEST_F(MapCodeParserTest, RecycledTilesKeepNothingOfTheirLastUse) {
    MapCodeParser parser;
    // Uses rabbits, narrow tiles and both turns, so that a flag, width or steering left on a
    // reused tile would show in the plain level that follows.
    parser.Parse(30, "w|w|w|<-->");
    TileManager::Clear();
    parser.Parse(31, "--");

    for (const Tile* tile : parser.Tiles()) {
        EXPECT_FALSE(tile->IsRabbit);
        EXPECT_EQ(tile->WidthLevel, 0);
        EXPECT_EQ(tile->Steering, TileSteering::None);
    }
    EXPECT_EQ(parser.Tiles().front()->Prev, nullptr);
    EXPECT_EQ(parser.Tiles().back()->Next, nullptr);
    // TapQueue was not cleared, so this also shows that Taps() covers the latest parse alone.
    EXPECT_TRUE(parser.Taps().empty());
}

TEST_F(MapCodeParserTest, TheNextLevelContinuesFromWhereTheLastEnded) {
    MapCodeParser parser;
    parser.Parse(5, MapCodeFactory::GetCode(5));
    const Tile& end = *parser.Tiles().back();
    // Taken as values, so the checks below hold whatever the second Parse() does with the old end
    // tile.
    const glm::vec2 endPosition = end.Position;
    const glm::vec2 endDirection = end.Direction;
    const float s5 = end.Scale;

    parser.Parse(6, MapCodeFactory::GetCode(6));
    const Tile& start = *parser.Tiles().front();
    const float s6 = start.Scale;

    EXPECT_EQ(start.Id, 6000);
    EXPECT_EQ(start.Prev, nullptr);
    // Half an old tile leads from the end tile's centre to its far edge, and 1.5 new tiles from
    // there to the start tile's centre, as level 0 starts 1.5 tiles from the origin. With both
    // scales at 1 the centres lie 2 apart.
    ExpectNear(start.Position, endPosition + endDirection * (0.5f * s5 + 1.5f * s6));
    ExpectNear(start.Direction, endDirection);
}

// Every tile's successor lies one tile ahead along its direction, within a stage and across the
// seams, for all stages laid out in a row by one parser as a run through the game would.
TEST_F(MapCodeParserTest, AllStagesFormOneContinuousTrack) {
    // One parser for all levels, because it carries position and direction from one to the next; a
    // new one would start again at the origin.
    MapCodeParser parser;
    bool havePrevious = false;
    glm::vec2 previousEnd{0.0f};
    glm::vec2 previousDirection{0.0f};
    float previousScale = 0.0f;

    for (int level = 0; level <= Level::LevelMax; ++level) {
        SCOPED_TRACE(level);
        const std::string& code = MapCodeFactory::GetCode(level);
        parser.Parse(level, code);
        const std::span<Tile* const> tiles = parser.Tiles();

        // Characters outside the alphabet make no tile; the 2 are start and end.
        const auto tileCount =
            static_cast<std::size_t>(std::count_if(code.begin(), code.end(), IsAlphabet)) + 2;
        ASSERT_EQ(tiles.size(), tileCount);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            ASSERT_EQ(tiles[i]->Id, level * 1000 + static_cast<int>(i));
        }

        // Floats: positions grow along the track, so the seam is compared relative to its size.
        const Tile& start = *tiles.front();
        if (havePrevious) {
            const glm::vec2 expected =
                previousEnd + previousDirection * (0.5f * previousScale + 1.5f * start.Scale);
            // An expected point of (300, 700) allows 0.01; near the origin the allowance does not
            // fall below 1e-5.
            const float tolerance = 1e-5f * std::max(1.0f, std::abs(expected.x) + std::abs(expected.y));
            ExpectNear(start.Position, expected, tolerance);
            ExpectNear(start.Direction, previousDirection, 0.0f);
        }
        std::vector<int> actionTiles;
        // Runs apart from i, since the start tile uses up no character and skipped characters have
        // no tile.
        std::size_t codeIndex = 0;
        // Stops before the end tile, which has no successor within its level.
        for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
            const Tile& tile = *tiles[i];
            ASSERT_EQ(tile.Next, tiles[i + 1]);
            if (i == 0) {
                // The start platform: the first code tile lies two tiles beyond the start tile.
                const glm::vec2 expected = tile.Position + tile.Direction * (2.0f * tile.Scale);
                ExpectNear(tiles[1]->Position, expected,
                           1e-5f * std::max(1.0f, std::abs(expected.x) + std::abs(expected.y)));
                continue;
            }
            // The same float operation the pointer does, so exact.
            ASSERT_EQ(tiles[i + 1]->Position, tile.Position + tile.Direction * tile.Scale);
            while (!IsAlphabet(code[codeIndex])) ++codeIndex;
            const char c = code[codeIndex++];
            // Jumps and turns are the characters that need a tap. Their ids are gathered in track
            // order, to be matched one for one with the parser's taps.
            if (c == TileCode::JUMP || c == TileCode::LEFT || c == TileCode::RIGHT)
                actionTiles.push_back(tile.Id);
            const TileSteering steering = c == TileCode::LEFT    ? TileSteering::Left
                                          : c == TileCode::RIGHT ? TileSteering::Right
                                                                 : TileSteering::None;
            ASSERT_EQ(tile.Steering, steering);
        }
        std::vector<int> tapTiles;
        for (const Tap* tap : parser.Taps()) tapTiles.push_back(tap->TileId);
        ASSERT_EQ(tapTiles, actionTiles);

        const Tile& end = *tiles.back();
        // Kept as values, because the level's tiles are removed before the next one is parsed.
        previousEnd = end.Position;
        previousDirection = end.Direction;
        previousScale = end.Scale;
        havePrevious = true;
        // As the tile remover does behind the runner; the taps stay queued and buffered.
        for (const Tile* tile : tiles) TileManager::Remove(tile->Id);
    }
    // Every code turns back to where it began, so the whole track heads up.
    ExpectNear(previousDirection, {0.0f, 1.0f}, 0.0f);
}

}  // namespace
}  // namespace brindle
