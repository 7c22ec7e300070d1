/*
 * Checks the arithmetic of tile ids and the state of a single tile: its width, its links to
 * neighbours and its remove event. An id is level * 1000 + order, and every 10000 levels make a
 * world. The tiles here are plain locals, so linking and removing are tested without the registry
 * or the pool.
 */
#include "track/tile.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "track/tile_id_decoder.h"

namespace brindle {
namespace {

TEST(TileIDDecoder, DecodesLevelOrderAndWorld) {
    struct Case {
        int id;
        int level;
        int order;
        int world;
    };
    // 5021 splits into 5021 / 1000 = 5 and 5021 % 1000 = 21. 30000005 gives level 30000, order 5
    // and world 30000005 / 10000000 = 3.
    const std::vector<Case> cases = {
        {5021, 5, 21, 0},
        {0, 0, 0, 0},
        {999, 0, 999, 0},
        {499000, 499, 0, 0},
        {499999, 499, 999, 0},
        {30000005, 30000, 5, 3},
        // Truncation toward zero: the remainder keeps the dividend's sign.
        {-5021, -5, -21, 0},
        {INT_MAX, 2147483, 647, 214},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TileIDDecoder::GetLevel(c.id), c.level);
        EXPECT_EQ(TileIDDecoder::GetOrder(c.id), c.order);
        EXPECT_EQ(TileIDDecoder::GetWorld(c.id), c.world);
    }
}

// These checks run at compile time, so the functions must stay constexpr and a wrong value stops
// the build. World 215 gives 2150000000, above the int maximum of 2147483647, and wraps to
// 2150000000 - 4294967296 = -2144967296.
TEST(TileIDDecoder, EncodesLevelsAndWorlds) {
    static_assert(TileIDDecoder::LevelToId(499) == 499000);
    static_assert(TileIDDecoder::LevelToId(0) == 0);
    static_assert(TileIDDecoder::WorldToId(3) == 30000000);
    static_assert(TileIDDecoder::GetLevel(TileIDDecoder::LevelToId(123) + 45) == 123);
    // Past the int range the id wraps like 32-bit arithmetic instead of overflowing.
    static_assert(TileIDDecoder::WorldToId(215) == static_cast<int>(2150000000u));
}

TEST(Tile, WidthFollowsTheWidthLevel) {
    // Levels 1 to 3 narrow the tile. Values outside 0 to 3, tried here as 4 and -1, fall back to
    // the full width of 1.
    const std::vector<std::pair<int, float>> cases = {{0, 1.0f},  {1, 0.6f}, {2, 0.5f},
                                                      {3, 0.45f}, {4, 1.0f}, {-1, 1.0f}};
    for (const auto& [level, width] : cases) {
        SCOPED_TRACE(level);
        Tile tile;
        tile.WidthLevel = level;
        EXPECT_FLOAT_EQ(tile.Width(), width);
        EXPECT_FLOAT_EQ(Tile::GetWidth(level), width);
    }
}

TEST(Tile, NeighbourLinks) {
    // Tiles a, b, c are 0, 1, 2; -1 is none. Expected: {a.Prev, a.Next, b.Prev, b.Next, c.Prev}.
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so each case carries
        // its own linking steps.
        void (*link)(Tile (&t)[3]);
        // c.Next is left out because no case sets it.
        int expected[5];
    };
    const std::vector<Case> cases = {
        {"a.SetNext(b) links both ways", [](Tile(&t)[3]) { t[0].SetNext(&t[1]); }, {-1, 1, 0, -1, -1}},
        {"b.SetPrev(a) links both ways", [](Tile(&t)[3]) { t[1].SetPrev(&t[0]); }, {-1, 1, 0, -1, -1}},
        {"SetPrev(null) clears only this side",
         [](Tile(&t)[3]) {
             t[1].SetPrev(&t[0]);
             t[1].SetPrev(nullptr);
         },
         {-1, 1, -1, -1, -1}},
        {"SetNext(null) clears only this side",
         [](Tile(&t)[3]) {
             t[0].SetNext(&t[1]);
             t[0].SetNext(nullptr);
         },
         {-1, -1, 0, -1, -1}},
        {"relinking leaves the old neighbour as it was",
         [](Tile(&t)[3]) {
             t[0].SetNext(&t[1]);
             // The old neighbour b still points back at a, hence the 0 in third place. A caller
             // that needs that link cleared has to do it itself.
             t[0].SetNext(&t[2]);
         },
         {-1, 2, 0, -1, 0}},
        {"a chain",
         [](Tile(&t)[3]) {
             t[1].SetPrev(&t[0]);
             t[1].SetNext(&t[2]);
         },
         {-1, 1, 0, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh tiles for each case, so no link carries over into the next one.
        Tile t[3];
        c.link(t);
        auto at = [&](int i) -> Tile* { return i < 0 ? nullptr : &t[i]; };
        EXPECT_EQ(t[0].Prev, at(c.expected[0]));
        EXPECT_EQ(t[0].Next, at(c.expected[1]));
        EXPECT_EQ(t[1].Prev, at(c.expected[2]));
        EXPECT_EQ(t[1].Next, at(c.expected[3]));
        EXPECT_EQ(t[2].Prev, at(c.expected[4]));
    }
}

TEST(Tile, RemoveEmitsOnceAndChangesNothingElse) {
    Tile tile, next;
    tile.Id = 7003;
    tile.Type = TileType::End;
    tile.SetNext(&next);
    int removed = 0;
    rx::Subscription subscription = tile.OnRemove().Subscribe([&](rx::Unit) { ++removed; });
    // Remove on the tile only emits. Id, type and links stay readable for listeners, and
    // unregistering is the work of TileManager::Remove.
    tile.Remove();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(tile.Id, 7003);
    EXPECT_EQ(tile.Type, TileType::End);
    EXPECT_EQ(tile.Next, &next);

    // Remove may be called again; with the subscription gone, the count has to stay at 1.
    subscription.Dispose();
    tile.Remove();
    EXPECT_EQ(removed, 1);
}

}  // namespace
}  // namespace brindle
