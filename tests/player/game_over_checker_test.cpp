/*
 * Checks when a runner counts as off the track, by handing GameOverChecker a player, a position
 * and a tile filled in by hand. One table covers the tile types under two headings, and further
 * tests cover a missing tile and the distance measure on its own. The last test sweeps the exact
 * edge of a tile over many places. The fixture resets the level around each test, so the level set
 * for a jump does not carry over.
 */
#include "player/game_over_checker.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/player/player_fixture.h"
#include "track/tap_queue.h"

namespace brindle {
namespace {

using GameOverCheckerTest = testing::PlayerTest;

TEST_F(GameOverCheckerTest, JudgesTheSidewaysDistanceByTileType) {
    struct Case {
        const char* name;
        TileType type;
        int widthLevel;
        float scale;
        float side;   // off the centre line
        float along;  // before (+) or behind (−) the centre
        bool jumping;
        bool over;
    };
    // The limit is a half-width times the scale: 0.5 × 1.2 = 0.6 for the larger tile, so 0.59 is
    // still on. Narrow levels 1, 2 and 3 use about 0.3, 0.25 and 0.225, so level 3 at scale 2 ends
    // at 0.45. Place along the tile does not count: 0.45 aside and 0.4 behind is about 0.6 from
    // the centre, yet on.
    const std::vector<Case> cases = {
        {"normal, half a tile off", TileType::Normal, 0, 1.0f, 0.5f, 0.0f, false, false},
        {"normal, just beyond half", TileType::Normal, 0, 1.0f, 0.5001f, 0.0f, false, true},
        {"normal, other side", TileType::Normal, 0, 1.0f, -0.5001f, 0.0f, false, true},
        {"normal, behind the centre", TileType::Normal, 0, 1.0f, 0.45f, -0.4f, false, false},
        {"normal, before the centre", TileType::Normal, 0, 1.0f, 0.55f, 0.4f, false, true},
        {"normal, larger tile", TileType::Normal, 0, 1.2f, 0.59f, 0.0f, false, false},
        {"narrow 2, a quarter off", TileType::Narrow, 2, 1.0f, 0.25f, 0.0f, false, false},
        {"narrow 2, beyond a quarter", TileType::Narrow, 2, 1.0f, 0.2501f, 0.0f, false, true},
        {"narrow 1", TileType::Narrow, 1, 1.0f, 0.3001f, 0.0f, false, true},
        {"narrow 3, inside", TileType::Narrow, 3, 2.0f, 0.449f, 0.0f, false, false},
        {"narrow 3, outside", TileType::Narrow, 3, 2.0f, 0.4501f, 0.0f, false, true},
        {"narrow 0 is full width", TileType::Narrow, 0, 1.0f, 0.5f, 0.0f, false, false},
        {"narrow 0 beyond half", TileType::Narrow, 0, 1.0f, 0.5001f, 0.0f, false, true},
        {"narrow 7 is full width", TileType::Narrow, 7, 1.0f, 0.45f, 0.0f, false, false},
        {"gap on the ground", TileType::Empty, 0, 1.0f, 0.0f, 0.0f, false, true},
        {"gap in the air", TileType::Empty, 0, 1.0f, 0.0f, 0.0f, true, false},
        {"gap in the air, drifted off", TileType::Empty, 0, 1.0f, 0.5001f, 0.0f, true, true},
        {"start, far off", TileType::Start, 0, 1.0f, 30.0f, 0.0f, false, false},
        {"end, far off", TileType::End, 0, 1.0f, 30.0f, 5.0f, false, false},
    };
    // Two headings, so the centre line is not always an axis of the world.
    struct Heading {
        // The way the tile runs and the unit vector across it. The two must be perpendicular, or
        // the along part would leak into the sideways distance.
        glm::vec2 direction;
        glm::vec2 side;
    };
    const std::vector<Heading> headings = {{{0.0f, 1.0f}, {1.0f, 0.0f}}, {{-1.0f, 0.0f}, {0.0f, 1.0f}}};
    for (const Heading& h : headings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << c.name << ", heading " << h.direction.x << "," << h.direction.y);
            Player player;
            // Only the gap cases need a runner in the air. At level 40 the jump's length does not
            // depend on the distance to the tile, so it does not matter where the runner stands.
            if (c.jumping) {
                Level::SetCurrentLevel(40);
                player.Jump(TapQueue::JumpTap(0));
            }
            Tile tile;
            tile.Type = c.type;
            tile.WidthLevel = c.widthLevel;
            tile.Scale = c.scale;
            tile.Position = {12.0f, -7.0f};
            tile.Direction = h.direction;
            const glm::vec2 position = tile.Position + h.side * c.side + h.direction * c.along;
            EXPECT_EQ(GameOverChecker::CheckOver(player, position, &tile), c.over);
        }
    }
}

// A null tile is a valid argument and means there is nothing underfoot.
TEST_F(GameOverCheckerTest, NoTileUnderTheRunnerIsOver) {
    Player player;
    EXPECT_TRUE(GameOverChecker::CheckOver(player, {0.0f, 0.0f}, nullptr));
}

TEST_F(GameOverCheckerTest, DeltaXIsThePerpendicularDistance) {
    Tile tile;
    tile.Position = {2.0f, 3.0f};
    tile.Direction = {1.0f, 0.0f};
    EXPECT_EQ(GameOverChecker::GetDeltaX(tile.Position, tile), 0.0f);
    EXPECT_EQ(GameOverChecker::GetDeltaX({7.0f, 3.0f}, tile), 0.0f);
    // The offset from the centre is (-3, 0.3), and only the 0.3 across the heading counts. The
    // next line lies on the other side, at -0.4, and must give a positive 0.4.
    EXPECT_NEAR(GameOverChecker::GetDeltaX({-1.0f, 3.3f}, tile), 0.3f, 1e-5f);
    EXPECT_NEAR(GameOverChecker::GetDeltaX({2.5f, 2.6f}, tile), 0.4f, 1e-5f);
}

// Exactly half a tile to either side of an axis-laid tile is still on it, wherever the tile lies and
// wherever along it the runner is.
TEST_F(GameOverCheckerTest, HalfATileToTheSideIsOnAtEveryPlaceAlongEveryAxis) {
    Player player;
    const std::vector<glm::vec2> directions = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    for (const glm::vec2 direction : directions) {
        const glm::vec2 side(-direction.y, direction.x);
        // Steps of 6.5 from -48 are exact in floating point, so the loop does not drift.
        for (float centre = -48.0f; centre <= 48.0f; centre += 6.5f) {
            // Reaches 40 × 0.0123 = 0.492 each way, which stays within the tile's half length.
            for (int step = -40; step <= 40; ++step) {
                Tile tile;
                tile.Type = TileType::Normal;
                tile.Scale = 1.0f;
                tile.Direction = direction;
                tile.Position = {centre, 2.0f * centre};
                const float along = static_cast<float>(step) * 0.0123f;
                for (const float sign : {1.0f, -1.0f}) {
                    // The centres are multiples of 0.5, so the sideways coordinate is exact and
                    // the runner stands precisely on the limit, which has to count as on.
                    const glm::vec2 edge = tile.Position + direction * along + side * (0.5f * sign);
                    // Stops at the first failure, since a broken limit could otherwise report
                    // thousands of points.
                    ASSERT_FALSE(GameOverChecker::CheckOver(player, edge, &tile))
                        << "centre " << centre << ", " << along << " along, direction " << direction.x << ","
                        << direction.y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace brindle
